// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_LINE_BUILDER_H
#define TORVANE_ENGINE_LINE_BUILDER_H

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/record.h"

namespace engine {

/// The length of a log line, without its line end.
inline constexpr std::size_t kLineLength = 88;

/// Where a field stands in the log line: first column (from 0) and width.
struct Column {
  Field field;
  std::size_t offset;
  std::size_t width;
};

/// The log line's columns, left to right; a blank separates neighbours and
/// five blanks close the line.
inline constexpr Column kColumns[] = {
    {Field::QsoDate, 0, 8},    {Field::TimeOn, 9, 4},    {Field::Freq, 14, 9},     {Field::Call, 24, 11},
    {Field::Mode, 36, 1},      {Field::RstRcvd, 38, 3},  {Field::RstSent, 42, 3},  {Field::Name, 46, 10},
    {Field::Qth, 57, 15},      {Field::Gridsquare, 73, 6}, {Field::QslRcvd, 80, 1}, {Field::QslSent, 82, 1},
};

/// How many bytes past the line build_line() may write (what they hold then
/// means nothing): the columns are written sixteen bytes at a time.
inline constexpr std::size_t kLineSlack = 16;

/// Writes the log line of `record` into `line`, exactly kLineLength bytes;
/// the kLineSlack bytes after them must be there to be written over.
/// Every field fills its own columns; a missing one leaves them blank.
/// Returns what the line may hold wrong (Note bits), the reader's included.
unsigned build_line(const Record& record, char* line);

/// The same, as a string.
std::string build_line(const Record& record);

/// The band whose own text the log writes in the frequency columns for a
/// record without FREQ ("14.000" for 20M), for `text` without its blanks;
/// empty for any other text.
std::string_view band_of_log_text(std::string_view text);

}  // namespace engine

#endif  // TORVANE_ENGINE_LINE_BUILDER_H
