// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_HELD_QSOS_H
#define TORVANE_ENGINE_HELD_QSOS_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// The QSOs a log holds, as appending to it compares them, line with line
/// (a QSO converted again always gives the same line, whichever program
/// wrote the earlier log). A line is held by another
/// (a) of the same kLineLength columns, or
/// (b) of the same callsign (not empty), band and mode letter, both with a
///     real date and time, no more than two minutes apart (across midnight
///     and a year's end too).
/// Each line is kept as 64-bit fingerprints of what (a) and (b) compare, in
/// a table of 8 bytes a slot: some 11 bytes a QSO. Two different lines pass
/// for one only where a 64-bit hash collides.
class HeldQsos {
 public:
  /// `current_year`: the two-digit years' century, as the way back reads them.
  explicit HeldQsos(int current_year) : current_year_(current_year) {}

  /// Whether `line` (kLineLength columns) is held by a line added before.
  bool holds(std::string_view line) const;
  /// Holds `line` from now on.
  void add(std::string_view line);
  /// Makes room for `count` lines in all at once.
  void reserve(std::size_t count);
  void clear();

 private:
  // The fingerprints a line is looked up by, and the one it is kept as.
  struct Prints {
    std::uint64_t key = 0;  // (b): the call, band and mode; 0 when (b) does not apply
    std::int64_t minute = 0;
    std::uint64_t exact = 0;  // (a): when (b) does not apply
  };
  Prints prints_of(std::string_view line) const;
  static std::uint64_t near_print(std::uint64_t key, std::int64_t minute);
  bool has(std::uint64_t print) const;
  void insert(std::uint64_t print);
  void grow(std::size_t slots);

  int current_year_;
  std::vector<std::uint64_t> slots_;  // 0: empty; a power of two of them
  std::size_t used_ = 0;
};

}  // namespace engine

#endif  // TORVANE_ENGINE_HELD_QSOS_H
