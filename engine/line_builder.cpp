#include "engine/line_builder.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

struct BandEdge {
  std::string_view band;
  std::string_view text;
};

constexpr BandEdge kBands[] = {
    {"160M", "    1.800"}, {"80M", "    3.500"}, {"40M", "    7.000"}, {"30M", "   10.100"},
    {"20M", "   14.000"},  {"17M", "   18.000"}, {"15M", "   21.000"}, {"12M", "   24.500"},
    {"10M", "   28.000"},  {"6M", "   50.000"},  {"2M", "  144.000"},  {"70CM", "  430.000"},
    {"23CM", " 1200.000"},
};

struct ModeCode {
  std::string_view mode;
  char letter;
};

constexpr ModeCode kModes[] = {
    {"CW", 'C'}, {"RTTY", 'R'}, {"FM", 'F'}, {"AM", 'M'}, {"PKT", 'P'}, {"TOR", 'O'},
};

constexpr char kOtherMode = 'S';

// What precedes the first space.
std::string_view first_word(std::string_view value) { return value.substr(0, value.find(' ')); }

// Characters `from` to `to` (counted from 1), clipped to the value.
std::string_view characters(std::string_view value, std::size_t from, std::size_t to) {
  if (from > value.size()) return {};
  return value.substr(from - 1, to - from + 1);
}

// Left-aligned: the leading characters, padded with spaces (already there).
void put_left(char* at, std::size_t width, std::string_view text) {
  std::memcpy(at, text.data(), std::min(width, text.size()));
}

// Right-aligned: the trailing characters.
void put_right(char* at, std::size_t width, std::string_view text) {
  const std::size_t n = std::min(width, text.size());
  std::memcpy(at + width - n, text.data() + text.size() - n, n);
}

// Characters 7-8, 5-6 and 3-4 of an ADIF date YYYYMMDD, with points: DD.MM.YY.
void put_date(char* at, std::size_t width, std::string_view value) {
  char date[8];
  std::size_t n = 0;
  const std::string_view parts[] = {characters(value, 7, 8), characters(value, 5, 6), characters(value, 3, 4)};
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) date[n++] = '.';
    for (char c : parts[i]) date[n++] = c;
  }
  put_left(at, width, std::string_view(date, n));
}

void put_report(char* at, std::size_t width, std::string_view value) {
  const std::string_view report = first_word(value);
  if (report.size() <= width)
    put_right(at, width, report);
  else
    put_left(at, width, report);
}

// FREQ in MHz with at most three decimals ("," read as "."), right-aligned;
// without FREQ the band's lower edge, or an unknown band right-aligned.
void put_frequency(char* at, std::size_t width, std::string_view freq, std::string_view band) {
  if (!freq.empty()) {
    std::string_view text = first_word(freq);
    const std::size_t point = text.find_first_of(".,");
    if (point != std::string_view::npos) text = text.substr(0, point + 4);
    put_right(at, width, text);
    std::replace(at, at + width, ',', '.');
    return;
  }
  const std::string_view value = first_word(band);
  for (const BandEdge& edge : kBands)
    if (edge.band == value) return put_right(at, width, edge.text);
  put_right(at, width, value);
}

char mode_letter(std::string_view mode) {
  const std::string_view value = first_word(mode);
  for (const ModeCode& m : kModes)
    if (m.mode == value) return m.letter;
  return kOtherMode;
}

}  // namespace

void build_line(const Record& record, char* line) {
  std::memset(line, ' ', kLineLength);
  for (const Column& column : kColumns) {
    char* at = line + column.offset;
    const std::string& value = record[column.field];
    switch (column.field) {
      case Field::QsoDate:
        if (!value.empty()) put_date(at, column.width, value);
        break;
      case Field::TimeOn:
        put_left(at, column.width, value);
        break;
      case Field::Freq:
        put_frequency(at, column.width, value, record[Field::Band]);
        break;
      case Field::Mode:
        *at = mode_letter(value);
        break;
      case Field::RstRcvd:
      case Field::RstSent:
        put_report(at, column.width, value);
        break;
      case Field::Qth:
        put_left(at, column.width, value);
        break;
      case Field::QslRcvd:
      case Field::QslSent:
        if (!value.empty() && value[0] == 'Y') *at = 'Y';
        break;
      default:  // call, name, grid square
        put_left(at, column.width, first_word(value));
        break;
    }
  }
}

std::string build_line(const Record& record) {
  std::string line(kLineLength, ' ');
  build_line(record, line.data());
  return line;
}

}  // namespace engine
