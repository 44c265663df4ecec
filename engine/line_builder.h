// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_LINE_BUILDER_H
#define TORVANE_ENGINE_LINE_BUILDER_H

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/block16.h"
#include "engine/log_layout.h"
#include "engine/record.h"

namespace engine {

/// Writes the log line of `record` into the first kLineLength bytes of
/// `line` (which must have that many), and may write over the kBlockRoom
/// after them (what they hold then means nothing): the columns are written
/// sixteen bytes at a time.
/// Every field fills its own columns; a missing one leaves them blank.
/// Returns what the line may hold wrong (Note bits), the reader's included.
unsigned build_line(const Record& record, RoomyBytes line);

/// The same, as a string.
std::string build_line(const Record& record);

}  // namespace engine

#endif  // TORVANE_ENGINE_LINE_BUILDER_H
