// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_LOG_LAYOUT_H
#define TORVANE_ENGINE_LOG_LAYOUT_H

// The log's layout, the one description that building a line, reading a line
// back and comparing lines all take: its columns, the blanks between them,
// the mode letters and the texts the log writes for a band without a
// frequency.

#include <array>
#include <cstddef>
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

/// Where `field` stands in the line; a field without columns does not build.
constexpr Column column_of(Field field) {
  for (const Column& column : kColumns)
    if (column.field == field) return column;
  throw "a field without columns";  // stops the compilation
}

namespace layout_detail {
constexpr bool in_a_column(std::size_t at) {
  for (const Column& column : kColumns)
    if (at >= column.offset && at < column.offset + column.width) return true;
  return false;
}
constexpr std::size_t separator_count() {
  std::size_t n = 0;
  for (std::size_t at = 0; at < kLineLength; ++at) n += in_a_column(at) ? 0 : 1;
  return n;
}
constexpr bool columns_in_order() {
  std::size_t end = 0;
  for (const Column& column : kColumns) {
    if (column.offset < end + (end == 0 ? 0 : 1) || column.width == 0) return false;
    end = column.offset + column.width;
  }
  return end < kLineLength;
}
}  // namespace layout_detail

static_assert(layout_detail::columns_in_order(),
              "columns left to right, a blank between neighbours, within the line");

/// The columns (from 0) between the fields and after the last one: blank in
/// every line the log's program writes.
inline constexpr auto kSeparators = [] {
  std::array<std::size_t, layout_detail::separator_count()> at{};
  std::size_t n = 0;
  for (std::size_t column = 0; column < kLineLength; ++column)
    if (!layout_detail::in_a_column(column)) at[n++] = column;
  return at;
}();

/// A field's columns in a log line of kLineLength bytes, without the spaces
/// at either end.
inline std::string_view column_text(std::string_view line, Field field) {
  const Column column = column_of(field);
  const char* begin = line.data() + column.offset;
  const char* end = begin + column.width;
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  return {begin, static_cast<std::size_t>(end - begin)};
}

/// A mode's letter in the log and the ADIF mode it stands for.
struct ModeLetter {
  char letter;
  std::string_view mode;
};

/// The modes the log has a letter for.
inline constexpr ModeLetter kModeLetters[] = {
    {'C', "CW"}, {'R', "RTTY"}, {'F', "FM"}, {'M', "AM"}, {'P', "PKT"}, {'O', "TOR"},
};

/// The letter of every other mode, and the mode it is read back as where
/// nothing else tells.
inline constexpr ModeLetter kOtherMode = {'S', "SSB"};

/// The ADIF mode of a letter, `kOtherMode`'s for S; empty for any other letter.
constexpr std::string_view mode_of_letter(char letter) {
  if (letter == kOtherMode.letter) return kOtherMode.mode;
  for (const ModeLetter& m : kModeLetters)
    if (m.letter == letter) return m.mode;
  return {};
}

/// A band that the log writes, for a QSO without a frequency, as a text of
/// its own in the frequency columns (right-aligned there): each band's lower
/// edge as the log's program knows it, which for 17M, 12M, 70CM and 23CM is
/// not ADIF's edge.
struct BandText {
  std::string_view band;
  std::string_view text;
};

inline constexpr BandText kBandTexts[] = {
    {"160M", "1.800"},  {"80M", "3.500"},  {"40M", "7.000"},  {"30M", "10.100"},  {"20M", "14.000"},
    {"17M", "18.000"},  {"15M", "21.000"}, {"12M", "24.500"}, {"10M", "28.000"},  {"6M", "50.000"},
    {"2M", "144.000"},  {"70CM", "430.000"}, {"23CM", "1200.000"},
};

static_assert([] {
  for (const BandText& band : kBandTexts)
    if (band.text.size() > column_of(Field::Freq).width) return false;
  return true;
}(), "every band text fits the frequency columns");

/// The band whose own text the log writes for a QSO without a frequency, for
/// `text` without its blanks ("14.000" gives 20M); empty for any other text.
constexpr std::string_view band_of_log_text(std::string_view text) {
  for (const BandText& band : kBandTexts)
    if (band.text == text) return band.band;
  return {};
}

}  // namespace engine

#endif  // TORVANE_ENGINE_LOG_LAYOUT_H
