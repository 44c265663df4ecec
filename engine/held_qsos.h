// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_HELD_QSOS_H
#define TORVANE_ENGINE_HELD_QSOS_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include "engine/buffers.h"
#include "engine/log_line.h"

namespace engine {

/// What "the same QSO" compares of a log line (kLineLength columns): the
/// hash of its call, band and mode for (b), with its minute within the
/// hundred years of two-digit years; or, where (b) does not apply, the hash
/// of its columns, for (a).
struct HeldKey {
  std::uint64_t hash = 0;
  std::uint32_t minute = 0;
};
HeldKey key_of(std::string_view line);

/// The band that key_of() compares, as a number: a band of ADIF's table by
/// its place, any other text by a hash of it in capitals. Two lines have the
/// same exactly where their columns name the same band (a band's own text, a
/// frequency in it or its name) or hold the same other text, of any case.
std::uint64_t band_number(const FreqColumn& column);
/// The same for a log line, the log's own form of a frequency read at once.
std::uint64_t band_number(std::string_view line);

/// Whether a log line holds a QSO with a callsign and a real date (DD.MM.YY,
/// 00 a leap year): what makes a file a log.
bool dated_qso_line(std::string_view line);

/// The QSOs a log holds, as appending to it compares them, line with line
/// (a QSO converted again always gives the same line, whichever program
/// wrote the earlier log). A line is held by another
/// (a) of the same kLineLength columns, or
/// (b) of the same callsign (not empty), band and mode letter, of any case
///     (a band by its name or a frequency in it), both with a real date and
///     time, no more than two minutes apart (across midnight and a year's
///     end too; two-digit years as the nearest pair, 99 a year before 00).
/// Each line is kept as a 64-bit hash of what (a) or (b) compares and, for
/// (b), its minute: 12 bytes a slot, at most 7 slots in 10 filled (some 17
/// to 34 bytes a QSO; while the table doubles, the old one beside it, some
/// 51 at most). The table grows with the lines held, never with the size of
/// the file they come from. Two different lines pass for one only where two 64-bit
/// hashes are the same.
class HeldQsos {
 public:
  /// What a line is looked up by: the hash of its call, band and mode (b),
  /// or of its columns (a); and its minute, for (b).
  using Key = HeldKey;

  /// Whether a line of `key` is held by one held before; if not, it is from
  /// now on. At once, with no line waiting (below).
  bool hold(const Key& key);

  /// Lines taken in a row: a line's slot is asked for from memory when it
  /// comes, and looked at only kAhead lines later, once that memory is
  /// there, or at settle(). Lines are held in the order they come.
  static constexpr std::size_t kAhead = 16;
  /// What hold() told of a line asked, with the caller's number for it.
  struct Answer {
    std::uint32_t ticket = 0;
    bool held = false;
  };
  /// Holds `line` (kLineLength columns) from now on, whether or not one
  /// before holds it: an earlier log's lines, each kept.
  void add(std::string_view line);
  /// Asks of `line` what hold() tells; true when this gives the answer of
  /// the line asked kAhead lines before. A row of asks and a row of adds
  /// are not mixed: settle() between them.
  bool ask(std::string_view line, std::uint32_t ticket, Answer& answer);
  /// The lines still waiting, looked at: true with the next answer of a
  /// line asked, false when none waits.
  bool settle(Answer& answer);
  void clear();

 private:
  struct Waiting {
    Key key;
    std::uint32_t ticket = 0;
    bool asked = false;
  };
  // Takes a line into the ring; true with the answer of the one it pushed out.
  bool take(std::string_view line, std::uint32_t ticket, bool asked, Answer& answer);
  // Looks at the line that has waited longest: true when it was asked.
  bool settle_first(Answer& answer);
  // Room for `more` lines beyond those in their slots.
  void make_room(std::size_t more);
  // Asks for the memory of `key`'s first slot.
  void ask_for(const Key& key) const;
  void place(const Key& key);
  void grow(std::size_t slots);

  ZeroedBuffer<std::uint64_t> hashes_;   // 0: an empty slot
  ZeroedBuffer<std::uint32_t> minutes_;  // beside them
  std::size_t slots_ = 0;                // a power of two
  std::size_t used_ = 0;
  Waiting waiting_[kAhead];  // a ring
  std::size_t waiting_count_ = 0, waiting_first_ = 0;
};

}  // namespace engine

#endif  // TORVANE_ENGINE_HELD_QSOS_H
