// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_LOG_LINE_H
#define TORVANE_ENGINE_LOG_LINE_H

// What a log line's columns say: each column read by one function here, which
// the way back, the range of dates and the comparison of lines all use.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

/// Whether year, month and day make a day of the calendar (std::chrono's).
bool real_day(int year, int month, int day);

/// The three numbers of columns 1-8, "DD.MM.YY" (digits and points, whether
/// or not they make a day): the century of YY is each reader's to pick.
struct LogDay {
  int day = 0, month = 0, yy = 0;
};
bool log_day(std::string_view line, LogDay& out);

/// The day of columns 1-8, "DD.MM.YY" of a real day, as YYYYMMDD; 0 for any
/// other text. A two-digit year up to `current_year`'s last two digits is of
/// this century, a larger one of the last. `line`: a log line's columns.
std::uint32_t log_date(std::string_view line, int current_year);

/// The minute of the day of columns 10-13, "HHMM" (HH up to 23, MM up to 59);
/// -1 for any other text.
int log_time(std::string_view line);

/// What columns 15-23 hold, read once.
struct FreqColumn {
  enum class Kind {
    Empty,     // blanks only
    BandText,  // the text the log writes for a band without a frequency ("14.000")
    Number,    // any other plain decimal number: a frequency in MHz
    BandName,  // one of ADIF's band names, in capitals ("20M")
    Other,     // any other text
  };
  Kind kind = Kind::Empty;
  std::string_view text;  // the columns without their blanks
  /// BandText: its band; Number: ADIF's band that holds it (empty when none
  /// does); BandName: the text; empty for the others.
  std::string_view band;
  /// Number: in Hz (digits past the sixth decimal cut); 0 for a number too
  /// large for any band, and for the other kinds.
  std::uint64_t hz = 0;
  /// Number: the digits after its point.
  std::size_t decimals = 0;

  /// The band the columns name, or their text where they name none.
  std::string_view band_or_text() const { return band.empty() ? text : band; }
};
FreqColumn freq_column(std::string_view line);

/// "YYYY-MM-DD" of a real day as YYYYMMDD; 0 for any other text.
std::uint32_t iso_date(std::string_view text);

}  // namespace engine

#endif  // TORVANE_ENGINE_LOG_LINE_H
