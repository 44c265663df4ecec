// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_LXT_READER_H
#define TORVANE_ENGINE_LXT_READER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log_layout.h"

namespace engine {

class InputFile;

/// One line of a log, as the way back reads it.
struct LogLine {
  enum class Kind {
    Blank,     ///< spaces alone, or nothing
    NoLayout,  ///< something but spaces between the fields' columns or past the last column
    Qso,
  };
  Kind kind = Kind::Blank;
  std::uint64_t number = 0;  ///< its line in the log, from 1
  /// A byte below 0x20 other than Tab and Form Feed stands in it (its end
  /// aside); found only by a reader that looks at the content.
  bool control = false;
  /// An ADIF mark, "<EOR>" or "<EOH>" of any case, stands in it (the same).
  bool adif_mark = false;
  /// It is kLineLength bytes long, no more and no less (its end aside): as
  /// long as every line Torvane writes.
  bool full = false;
  /// Its first kLineLength bytes, spaces where it is shorter.
  char columns[kLineLength];
  std::string_view view() const { return {columns, kLineLength}; }
};

/// What kind of line `line` is: its first kLineLength bytes, spaces where it
/// is shorter; `more` tells whether anything but spaces follows them.
LogLine::Kind line_kind(std::string_view line, bool more);

/// Whether the columns of a log line read as UTF-8 can: every sequence of
/// bytes beyond ASCII is a UTF-8 character, or one that its column cut off
/// (a space or the line's end right after its start). Sets `high` when a byte
/// beyond ASCII is among them.
bool utf8_columns(std::string_view columns, bool& high);

/// Reads a log line by line. A line ends at CR LF, at LF or at a lone CR;
/// the last may have no end, and nothing after the last end is a line. The
/// text ends where the input's content does (at a Ctrl-Z). Columns count
/// bytes. However long a line, only its first kLineLength bytes are kept.
class LxtReader {
 public:
  /// With `looks_at_content`, each line's `control` and `adif_mark` are
  /// found too (what tells a log from other files); otherwise they stay false.
  explicit LxtReader(InputFile& input, bool looks_at_content = false)
      : input_(input), looks_at_content_(looks_at_content) {}
  /// Reads from `position`, the start of line `number` + 1.
  LxtReader(InputFile& input, std::uint64_t position, std::uint64_t number)
      : input_(input), position_(position), number_(number) {}

  /// The next line, or false at the end.
  bool next(LogLine& line);

  /// Where reading stands in the source.
  std::uint64_t position() const { return position_; }

 private:
  InputFile& input_;
  bool looks_at_content_ = false;
  std::uint64_t position_ = 0;
  std::uint64_t number_ = 0;
};

}  // namespace engine

#endif  // TORVANE_ENGINE_LXT_READER_H
