#include "engine/frequency.h"

#include <cstdint>

#include "engine/encoding.h"

namespace engine {
namespace {

// Up to eight characters packed into a word, the first lowest.
constexpr std::uint64_t packed(std::string_view text) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < text.size() && i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return word;
}

// A band of ADIF's table: its name and its edges in Hz, both included.
struct Band {
  std::uint64_t name;
  std::uint64_t low, high;
};

constexpr std::uint64_t kMHz = 1000000;

constexpr Band kBands[] = {
    {packed("2190M"), 135700, 137800},
    {packed("630M"), 472000, 479000},
    {packed("560M"), 501000, 504000},
    {packed("160M"), 1800000, 2000000},
    {packed("80M"), 3500000, 4000000},
    {packed("60M"), 5060000, 5450000},
    {packed("40M"), 7000000, 7300000},
    {packed("30M"), 10100000, 10150000},
    {packed("20M"), 14000000, 14350000},
    {packed("17M"), 18068000, 18168000},
    {packed("15M"), 21000000, 21450000},
    {packed("12M"), 24890000, 24990000},
    {packed("10M"), 28000000, 29700000},
    {packed("8M"), 40 * kMHz, 45 * kMHz},
    {packed("6M"), 50 * kMHz, 54 * kMHz},
    {packed("5M"), 54000001, 69900000},
    {packed("4M"), 70 * kMHz, 71 * kMHz},
    {packed("2M"), 144 * kMHz, 148 * kMHz},
    {packed("1.25M"), 222 * kMHz, 225 * kMHz},
    {packed("70CM"), 420 * kMHz, 450 * kMHz},
    {packed("33CM"), 902 * kMHz, 928 * kMHz},
    {packed("23CM"), 1240 * kMHz, 1300 * kMHz},
    {packed("13CM"), 2300 * kMHz, 2450 * kMHz},
    {packed("9CM"), 3300 * kMHz, 3500 * kMHz},
    {packed("6CM"), 5650 * kMHz, 5925 * kMHz},
    {packed("3CM"), 10000 * kMHz, 10500 * kMHz},
    {packed("1.25CM"), 24000 * kMHz, 24250 * kMHz},
    {packed("6MM"), 47000 * kMHz, 47200 * kMHz},
    {packed("4MM"), 75500 * kMHz, 81000 * kMHz},
    {packed("2.5MM"), 119980 * kMHz, 123000 * kMHz},
    {packed("2MM"), 134000 * kMHz, 149000 * kMHz},
    {packed("1MM"), 241000 * kMHz, 250000 * kMHz},
    {packed("SUBMM"), 300000 * kMHz, 7500000 * kMHz},
};

const Band* find_band(std::string_view band) {
  std::size_t size = 0;
  while (size < band.size() && band[size] != ' ') ++size;
  if (size == 0 || size > 8) return nullptr;
  const std::uint64_t name = packed(band.substr(0, size));
  for (const Band& known : kBands)
    if (known.name == name) return &known;
  return nullptr;
}

// A plain decimal number: digits with at most one point ("." or ","), at
// least one digit.
struct Number {
  std::string_view whole;     // the digits before the point, leading zeros left out
  std::string_view fraction;  // the digits after it
};

bool parse_number(std::string_view text, Number& number) {
  std::size_t size = 0;
  while (size < text.size() && text[size] != ' ') ++size;
  text = text.substr(0, size);
  std::size_t point = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' || c == ',') {
      if (point != text.size()) return false;
      point = i;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  if (text.size() == (point == text.size() ? 0u : 1u)) return false;  // no digit at all
  std::size_t first = 0;
  while (first < point && text[first] == '0') ++first;
  number.whole = text.substr(first, point - first);
  number.fraction = point < text.size() ? text.substr(point + 1) : std::string_view();
  return true;
}

// Whether the number, read in a unit of 10^`shift` Hz (6: MHz, 3: kHz, 0: Hz),
// lies inside `band`.
bool inside(const Number& number, unsigned shift, const Band& band) {
  if (number.whole.size() > 13) return false;  // beyond every band in every unit
  std::uint64_t hz = 0;
  for (const char c : number.whole) hz = hz * 10 + static_cast<unsigned>(c - '0');
  bool more = false;  // a digit beyond a whole Hz that is not 0
  for (unsigned i = 0; i < shift; ++i) hz = hz * 10 + (i < number.fraction.size() ? number.fraction[i] - '0' : 0);
  for (std::size_t i = shift; i < number.fraction.size(); ++i) more |= number.fraction[i] != '0';
  return hz >= band.low && (hz < band.high || (hz == band.high && !more));
}

// The number in MHz when read in a unit `shift` digits below it: its point
// moved left, leading zeros left out, at most three decimals.
void write_mhz(const Number& number, unsigned shift, MhzText& out) {
  // All the digits in a row, the point after `point` of them.
  char digits[40];
  std::size_t n = 0;
  for (const char c : number.whole) digits[n++] = c;
  const std::size_t point = n;
  for (std::size_t i = 0; i < number.fraction.size() && n < sizeof digits; ++i) digits[n++] = number.fraction[i];
  const auto digit = [&](std::ptrdiff_t i) { return i >= 0 && static_cast<std::size_t>(i) < n ? digits[i] : '0'; };
  const std::ptrdiff_t new_point = static_cast<std::ptrdiff_t>(point) - shift;
  std::size_t size = 0;
  std::ptrdiff_t i = 0;
  while (i < new_point && digit(i) == '0') ++i;
  if (i >= new_point) out.bytes[size++] = '0';
  for (; i < new_point; ++i) out.bytes[size++] = digit(i);
  out.bytes[size++] = '.';
  for (std::ptrdiff_t k = 0; k < 3 && new_point + k < static_cast<std::ptrdiff_t>(n); ++k)
    out.bytes[size++] = digit(new_point + k);
  for (std::size_t k = size; k < sizeof out.bytes; ++k) out.bytes[k] = ' ';
  out.size = size;
}

}  // namespace

bool frequency_from_other_unit(std::string_view freq, std::string_view band, MhzText& out) {
  if (freq.empty() || band.empty()) return false;
  const Band* known = find_band(band);
  if (known == nullptr) return false;
  Number number;
  if (!parse_number(freq, number) || inside(number, 6, *known)) return false;
  for (const unsigned shift : {3u, 0u})  // kHz, then Hz
    if (inside(number, shift, *known)) {
      write_mhz(number, 6 - shift, out);
      return true;
    }
  return false;
}

}  // namespace engine
