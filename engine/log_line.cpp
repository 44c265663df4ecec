// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/log_line.h"

#include <chrono>

#include "engine/frequency.h"
#include "engine/log_layout.h"

namespace engine {
namespace {

// Turns the text of a log line's date, time and frequency columns, and an ISO date, into values
// that can be compared. The date and time readers check length and digits before they compute, and
// answer bad text with a value no good text gives: 0, -1 or false. log_date builds on log_day, and
// both full-date readers leave the calendar to real_day. No state is kept between calls.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The caller has checked that both characters exist and are digits; nothing is checked here.
int two_digits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// Digits with at most one point, and at least one digit.
bool plain_number(std::string_view text) {
  bool digit = false, point = false;
  for (const char c : text) {
    if (is_digit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

bool real_day(int year, int month, int day) {
  // Checked before the casts: std::chrono's month and day keep small unsigned values, so 257 could
  // otherwise wrap to 1.
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

bool log_day(std::string_view line, LogDay& out) {
  const std::string_view text = column_text(line, Field::QsoDate);
  // The length comes first, as the indexes below rely on it.
  if (text.size() != 8 || text[2] != '.' || text[5] != '.') return false;
  for (const std::size_t at : {0, 1, 3, 4, 6, 7})
    if (!is_digit(text[at])) return false;
  out = {two_digits(text, 0), two_digits(text, 3), two_digits(text, 6)};
  return true;
}

std::uint32_t log_date(std::string_view line, int current_year) {
  LogDay date;
  if (!log_day(line, date)) return 0;
  // With current_year 2026, "26" gives 2026 and "27" gives 1927.
  const int year = (date.yy <= current_year % 100 ? 2000 : 1900) + date.yy;
  if (!real_day(year, date.month, date.day)) return 0;
  return static_cast<std::uint32_t>(year * 10000 + date.month * 100 + date.day);
}

int log_time(std::string_view line) {
  const std::string_view text = column_text(line, Field::TimeOn);
  if (text.size() != 4 || !is_digit(text[0]) || !is_digit(text[1]) || !is_digit(text[2]) || !is_digit(text[3]))
    return -1;
  const int hours = two_digits(text, 0), minutes = two_digits(text, 2);
  // "0000" is a valid 0, so failure needs -1; "2359" gives 1439.
  return hours <= 23 && minutes <= 59 ? hours * 60 + minutes : -1;
}

FreqColumn freq_column(std::string_view line) {
  FreqColumn column;
  column.text = column_text(line, Field::Freq);
  if (column.text.empty()) return column;
  // Asked before plain_number, which would also accept a band text such as "14.000".
  if (const std::string_view band = band_of_log_text(column.text); !band.empty()) {
    column.kind = FreqColumn::Kind::BandText;
    column.band = band;
  } else if (plain_number(column.text)) {
    column.kind = FreqColumn::Kind::Number;
    // When this fails the kind stays Number, with hz 0 and no band.
    if (MhzReading mhz; read_mhz(column.text, mhz)) {
      column.hz = mhz.hz;
      column.band = mhz.band;
    }
    const std::size_t point = column.text.find('.');
    // "14.0745" has size 7 and its point at 2, so 4 decimals; "14." has 0.
    column.decimals = point == std::string_view::npos ? 0 : column.text.size() - point - 1;
  } else if (adif_band_index_of_name(column.text) >= 0) {
    column.kind = FreqColumn::Kind::BandName;
    column.band = column.text;
  } else {
    column.kind = FreqColumn::Kind::Other;
  }
  return column;
}

std::uint32_t iso_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
  for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!is_digit(text[at])) return 0;
  const int year = two_digits(text, 0) * 100 + two_digits(text, 2), month = two_digits(text, 5),
            day = two_digits(text, 8);
  // std::chrono accepts year 0, so it is refused here.
  if (year == 0 || !real_day(year, month, day)) return 0;
  return static_cast<std::uint32_t>(year * 10000 + month * 100 + day);
}

}  // namespace engine
