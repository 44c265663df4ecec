// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_REPORT_H
#define TORVANE_ENGINE_REPORT_H

#include <array>
#include <cstdint>
#include <vector>

#include "engine/record.h"

namespace engine {

class InputFile;

/// The QSOs of a run that the log may hold wrong, by kind (Note): how many,
/// and the first few of each, as their line in the log and their place in
/// the source.
struct Report {
  static constexpr std::size_t kShown = 5;

  struct Qso {
    std::uint64_t number;    // its line in the log, from 1
    std::uint64_t position;  // where the "<" of its first field stands in the source
    std::uint64_t line = 0;  // the source's line of that "<", from 1, once find_lines() ran
  };

  std::array<std::uint64_t, kNoteCount> counts{};
  std::array<std::vector<Qso>, kNoteCount> first;

  /// Counts QSO `number` in each kind of `notes`.
  void add(unsigned notes, std::uint64_t number, std::uint64_t position) {
    for (std::size_t kind = 0; notes != 0; ++kind, notes >>= 1)
      if ((notes & 1) != 0 && counts[kind]++ < kShown) first[kind].push_back({number, position});
  }
  void clear() { *this = Report(); }
  bool empty() const {
    for (const std::uint64_t count : counts)
      if (count != 0) return false;
    return true;
  }
};

/// Finds the source's line of every QSO shown: a line ends at LF, at CR LF
/// and at a lone CR. Reads the source only as far as the last of them.
void find_lines(Report& report, InputFile& input);

}  // namespace engine

#endif  // TORVANE_ENGINE_REPORT_H
