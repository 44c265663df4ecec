// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_LOG_LINE_H
#define TORVANE_ENGINE_LOG_LINE_H

// What a log line's columns say, read the one way that the way back, the
// range of dates and the comparison of lines all read them.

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

/// The band of columns 15-23: the band of one of the log's band texts, the
/// ADIF band that holds a number, anything else the text itself (trimmed).
std::string_view log_band(std::string_view line);

/// Digits with at most one point, and at least one digit.
bool plain_number(std::string_view text);

/// "YYYY-MM-DD" of a real day as YYYYMMDD; 0 for any other text.
std::uint32_t iso_date(std::string_view text);

}  // namespace engine

#endif  // TORVANE_ENGINE_LOG_LINE_H
