// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_TESTS_SOURCE_SCAN_H
#define TORVANE_TESTS_SOURCE_SCAN_H

// A check of a whole source on its own, as the tests, the fuzzer and the
// benchmark compare the conversion's findings with it.
#include <cstdint>

#include "engine/input_file.h"

namespace test_support {

struct SourceScan {
  /// The bytes that count: up to the first Ctrl-Z (byte 26), or all.
  std::uint64_t length = 0;
  /// The counted bytes are valid UTF-8 and hold at least one byte of value
  /// 128 or more: the log is written in UTF-8.
  bool utf8 = false;
};

/// Checks all of `input`.
inline SourceScan scan_source(engine::InputFile& input) {
  input.check_all();
  return {input.end(), input.is_utf8()};
}

}  // namespace test_support

#endif  // TORVANE_TESTS_SOURCE_SCAN_H
