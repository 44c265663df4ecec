// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/log_line.h"

#include "engine/frequency.h"
#include "engine/log_layout.h"

namespace engine {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
int two_digits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }
bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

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

bool real_day(int year, int month, int day) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
}

std::uint32_t log_date(std::string_view line, int current_year) {
  const std::string_view text = column_text(line, Field::QsoDate);
  if (text.size() != 8 || text[2] != '.' || text[5] != '.') return 0;
  for (const std::size_t at : {0, 1, 3, 4, 6, 7})
    if (!is_digit(text[at])) return 0;
  const int day = two_digits(text, 0), month = two_digits(text, 3), yy = two_digits(text, 6);
  const int year = (yy <= current_year % 100 ? 2000 : 1900) + yy;
  if (!real_day(year, month, day)) return 0;
  return static_cast<std::uint32_t>(year * 10000 + month * 100 + day);
}

int log_time(std::string_view line) {
  const std::string_view text = column_text(line, Field::TimeOn);
  if (text.size() != 4 || !is_digit(text[0]) || !is_digit(text[1]) || !is_digit(text[2]) || !is_digit(text[3]))
    return -1;
  const int hours = two_digits(text, 0), minutes = two_digits(text, 2);
  return hours <= 23 && minutes <= 59 ? hours * 60 + minutes : -1;
}

std::string_view log_band(std::string_view line) {
  const std::string_view text = column_text(line, Field::Freq);
  if (const std::string_view band = band_of_log_text(text); !band.empty()) return band;
  if (plain_number(text))
    if (const std::string_view band = adif_band_holding(text); !band.empty()) return band;
  return text;
}

std::uint32_t iso_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return 0;
  for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!is_digit(text[at])) return 0;
  const int year = two_digits(text, 0) * 100 + two_digits(text, 2), month = two_digits(text, 5),
            day = two_digits(text, 8);
  if (year == 0 || !real_day(year, month, day)) return 0;
  return static_cast<std::uint32_t>(year * 10000 + month * 100 + day);
}

}  // namespace engine
