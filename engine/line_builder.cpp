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

// Copies `n` bytes (at most 16) with a few word moves.
inline void copy_short(char* to, const char* from, std::size_t n) {
  if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(to, from, 2);
    std::memcpy(to + n - 2, from + n - 2, 2);
  } else if (n == 1) {
    *to = *from;
  }
}

// What precedes the first space.
std::string_view first_word(std::string_view value) {
  std::size_t n = 0;
  while (n < value.size() && value[n] != ' ') ++n;
  return value.substr(0, n);
}

// What precedes the first space, of the first `width` characters.
std::string_view leading_word(std::string_view value, std::size_t width) {
  return first_word(value.substr(0, width));
}

// Characters `from` to `to` (counted from 1), clipped to the value.
std::string_view characters(std::string_view value, std::size_t from, std::size_t to) {
  if (from > value.size()) return {};
  return value.substr(from - 1, to - from + 1);
}

// Left-aligned: the leading characters, padded with spaces (already there).
void put_left(char* at, std::size_t width, std::string_view text) {
  copy_short(at, text.data(), std::min(width, text.size()));
}

// Right-aligned: the trailing characters.
void put_right(char* at, std::size_t width, std::string_view text) {
  const std::size_t n = std::min(width, text.size());
  copy_short(at + width - n, text.data() + text.size() - n, n);
}

// Characters 7-8, 5-6 and 3-4 of an ADIF date YYYYMMDD, with points: DD.MM.YY.
void put_date(char* at, std::size_t width, std::string_view value) {
  if (value.empty()) return;
  if (value.size() >= 8) {
    const char date[8] = {value[6], value[7], '.', value[4], value[5], '.', value[2], value[3]};
    return put_left(at, width, std::string_view(date, 8));
  }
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
  const std::string_view report = leading_word(value, width + 1);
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
  const std::string_view value = leading_word(mode, 5);
  for (const ModeCode& m : kModes)
    if (m.mode == value) return m.letter;
  return kOtherMode;
}

void put_yes(char* at, std::string_view value) {
  if (!value.empty() && value[0] == 'Y') *at = 'Y';
}

// Where a field stands in the line.
constexpr Column column_of(Field field) {
  for (const Column& column : kColumns)
    if (column.field == field) return column;
  throw "a field without columns";  // stops the compilation
}

template <Field F>
struct At {
  static constexpr Column column = column_of(F);
  static char* in(char* line) { return line + column.offset; }
  static constexpr std::size_t width = column.width;
};

}  // namespace

void build_line(const Record& record, char* line) {
  std::memset(line, ' ', kLineLength);
  using Date = At<Field::QsoDate>;
  using Time = At<Field::TimeOn>;
  using Freq = At<Field::Freq>;
  using Call = At<Field::Call>;
  using Mode = At<Field::Mode>;
  using Received = At<Field::RstRcvd>;
  using Sent = At<Field::RstSent>;
  using Name = At<Field::Name>;
  using Qth = At<Field::Qth>;
  using Grid = At<Field::Gridsquare>;
  using QslReceived = At<Field::QslRcvd>;
  using QslSent = At<Field::QslSent>;
  put_date(Date::in(line), Date::width, record[Field::QsoDate]);
  put_left(Time::in(line), Time::width, record[Field::TimeOn]);
  put_frequency(Freq::in(line), Freq::width, record[Field::Freq], record[Field::Band]);
  put_left(Call::in(line), Call::width, leading_word(record[Field::Call], Call::width));
  *Mode::in(line) = mode_letter(record[Field::Mode]);
  put_report(Received::in(line), Received::width, record[Field::RstRcvd]);
  put_report(Sent::in(line), Sent::width, record[Field::RstSent]);
  put_left(Name::in(line), Name::width, leading_word(record[Field::Name], Name::width));
  put_left(Qth::in(line), Qth::width, record[Field::Qth]);
  put_left(Grid::in(line), Grid::width, leading_word(record[Field::Gridsquare], Grid::width));
  put_yes(QslReceived::in(line), record[Field::QslRcvd]);
  put_yes(QslSent::in(line), record[Field::QslSent]);
}

std::string build_line(const Record& record) {
  std::string line(kLineLength, ' ');
  build_line(record, line.data());
  return line;
}

}  // namespace engine
