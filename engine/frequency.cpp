// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/frequency.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "engine/block16.h"
#include "engine/encoding.h"

namespace engine {
namespace {

// A band of ADIF's table: its name (as text and packed) and its edges in Hz,
// both included.
struct Band {
  std::string_view text;
  std::uint64_t low = 0, high = 0;
  std::uint64_t name = 0;
  constexpr Band() = default;
  constexpr Band(std::string_view band, std::uint64_t from, std::uint64_t to)
      : text(band), low(from), high(to), name(packed(band)) {}
};

constexpr std::uint64_t kMHz = 1000000;

// ADIF's band table (ADIF 3.1.4): the edges a frequency is checked against.
// The log writes thirteen of these bands as texts of its own (line_builder),
// which are not always these edges.
constexpr Band kAdifBands[] = {
    {"2190M", 135700, 137800},
    {"630M", 472000, 479000},
    {"560M", 501000, 504000},
    {"160M", 1800000, 2000000},
    {"80M", 3500000, 4000000},
    {"60M", 5060000, 5450000},
    {"40M", 7000000, 7300000},
    {"30M", 10100000, 10150000},
    {"20M", 14000000, 14350000},
    {"17M", 18068000, 18168000},
    {"15M", 21000000, 21450000},
    {"12M", 24890000, 24990000},
    {"10M", 28000000, 29700000},
    {"8M", 40 * kMHz, 45 * kMHz},
    {"6M", 50 * kMHz, 54 * kMHz},
    {"5M", 54000001, 69900000},
    {"4M", 70 * kMHz, 71 * kMHz},
    {"2M", 144 * kMHz, 148 * kMHz},
    {"1.25M", 222 * kMHz, 225 * kMHz},
    {"70CM", 420 * kMHz, 450 * kMHz},
    {"33CM", 902 * kMHz, 928 * kMHz},
    {"23CM", 1240 * kMHz, 1300 * kMHz},
    {"13CM", 2300 * kMHz, 2450 * kMHz},
    {"9CM", 3300 * kMHz, 3500 * kMHz},
    {"6CM", 5650 * kMHz, 5925 * kMHz},
    {"3CM", 10000 * kMHz, 10500 * kMHz},
    {"1.25CM", 24000 * kMHz, 24250 * kMHz},
    {"6MM", 47000 * kMHz, 47200 * kMHz},
    {"4MM", 75500 * kMHz, 81000 * kMHz},
    {"2.5MM", 119980 * kMHz, 123000 * kMHz},
    {"2MM", 134000 * kMHz, 149000 * kMHz},
    {"1MM", 241000 * kMHz, 250000 * kMHz},
    {"SUBMM", 300000 * kMHz, 7500000 * kMHz},
};

static_assert([] {
  for (std::size_t i = 1; i < std::size(kAdifBands); ++i)
    if (kAdifBands[i].low <= kAdifBands[i - 1].high) return false;
  return true;
}(), "the bands from the lowest up, none overlapping another");

// The lowest edge of any band.
constexpr std::uint64_t kLowestEdge = [] {
  std::uint64_t lowest = ~std::uint64_t{0};
  for (const Band& band : kAdifBands) lowest = band.low < lowest ? band.low : lowest;
  return lowest;
}();

// The bands by a hash of their packed names: each has a slot of its own.
constexpr std::uint64_t kBandHashFactor = 0x76e81aba2b32adefULL;
constexpr std::size_t band_slot(std::uint64_t name) { return static_cast<std::size_t>((name * kBandHashFactor) >> 58); }

struct BandTable {
  std::array<Band, 64> slots{};
  bool collision = false;
  constexpr BandTable() {
    for (const Band& band : kAdifBands) {
      Band& slot = slots[band_slot(band.name)];
      if (slot.name != 0) collision = true;
      slot = band;
    }
  }
};

constexpr BandTable kBandTable;
static_assert(!kBandTable.collision, "two bands share a slot: choose another kBandHashFactor");

// The band `band` names (what precedes its first blank), or none. Sixteen
// bytes are read from its start (kBlockRoom past a value's end are there).
const Band* find_band(PaddedView band) {
  const unsigned within = band.size() < 16 ? static_cast<unsigned>(band.size()) : 16;
  const std::size_t size = lowest_bit(Block16(band.bytes()).where(' ') | (~0u << within));
  if (size == 0 || size > 8) return nullptr;
  const std::uint64_t name = packed_prefix(band.bytes(), size);
  const Band& slot = kBandTable.slots[band_slot(name)];
  return slot.name == name ? &slot : nullptr;
}

// A plain decimal number (digits with at most one point, "." or ",", and at
// least one digit) times 1,000,000, cut: `more` when a digit after those is
// not 0.
struct Number {
  std::uint64_t micro = 0;
  bool more = false;
};

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

bool parse_number(std::string_view text, Number& number) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::uint64_t whole = 0;
  const char* const start = p;
  for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - '0') < 10; ++p) whole = whole * 10 + digit;
  const std::size_t whole_digits = static_cast<std::size_t>(p - start);
  // Beyond every band in every unit (a wrapped value with it).
  if (whole_digits > 19 || whole >= 10000000000000ULL) return false;
  std::uint64_t fraction = 0;
  unsigned fraction_digits = 0;
  bool more = false;
  if (p < end) {
    if (*p != '.' && *p != ',') return false;
    for (unsigned digit; ++p < end && (digit = static_cast<unsigned char>(*p) - '0') < 10;) {
      if (fraction_digits < 6) {
        fraction = fraction * 10 + digit;
        ++fraction_digits;
      } else {
        more |= digit != 0;
      }
    }
    if (p < end || (whole_digits == 0 && fraction_digits == 0)) return false;
  } else if (whole_digits == 0) {
    return false;
  }
  number.micro = whole * 1000000 + fraction * kPowersOfTen[6 - fraction_digits];
  number.more = more;
  return true;
}

// Whether the number lies inside `band` when read in MHz (kDivisor 1), kHz
// (1,000) or Hz (1,000,000).
template <std::uint64_t kDivisor>
bool inside(const Number& number, const Band& band) {
  const std::uint64_t hz = number.micro / kDivisor;
  const bool more = number.more || number.micro % kDivisor != 0;
  return hz >= band.low && (hz < band.high || (hz == band.high && !more));
}

// `text`, a plain decimal number read in a unit `shift` digits below MHz, in
// MHz: its point moved left, leading zeros left out, at most three decimals.
void write_mhz(std::string_view text, unsigned shift, MhzText& out) {
  char digits[40];
  std::size_t n = 0, point = std::string_view::npos;
  for (const char c : text) {
    if (c == '.' || c == ',') {
      point = n;
    } else if (n < sizeof digits) {
      digits[n++] = c;
    }
  }
  if (point == std::string_view::npos) point = n;
  const auto digit = [&](std::ptrdiff_t i) { return i >= 0 && static_cast<std::size_t>(i) < n ? digits[i] : '0'; };
  const std::ptrdiff_t new_point = static_cast<std::ptrdiff_t>(point) - shift;
  std::size_t size = 0;
  std::ptrdiff_t i = 0;
  while (i < new_point && digit(i) == '0') ++i;
  if (i >= new_point) out.bytes[size++] = '0';
  for (; i < new_point && size < 20; ++i) out.bytes[size++] = digit(i);
  out.bytes[size++] = '.';
  for (std::ptrdiff_t k = 0; k < 3 && new_point + k < static_cast<std::ptrdiff_t>(n); ++k)
    out.bytes[size++] = digit(new_point + k);
  for (std::size_t k = size; k < sizeof out.bytes; ++k) out.bytes[k] = ' ';
  out.size = size;
}

}  // namespace

bool read_mhz(std::string_view mhz, MhzReading& out) {
  Number number;
  if (mhz.find(',') != std::string_view::npos || !parse_number(mhz, number)) return false;
  out.hz = number.micro;
  out.band = {};
  for (const Band& band : kAdifBands)
    if (inside<1>(number, band)) {
      out.band = band.text;
      break;
    }
  return true;
}

int adif_band_index(std::uint64_t hz) {
  for (std::size_t i = 0; i < std::size(kAdifBands) && kAdifBands[i].low <= hz; ++i)
    if (hz <= kAdifBands[i].high) return static_cast<int>(i);
  return -1;
}

int adif_band_index_of_name(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kAdifBands); ++i)
    if (kAdifBands[i].text == name) return static_cast<int>(i);
  return -1;
}

bool frequency_from_other_unit(PaddedView freq, PaddedView band, MhzText& out) {
  if (freq.empty() || band.empty()) return false;
  // Mostly the value is in MHz and far too small to be kHz or Hz of its band:
  // its whole part tells that at once, for most of them below every band.
  std::uint64_t whole = 0;
  std::size_t digits = 0;
  for (unsigned digit; digits < freq.size() && digits < 8 && (digit = static_cast<unsigned char>(freq[digits]) - '0') < 10;
       ++digits)
    whole = whole * 10 + digit;
  if (digits < 8 && (whole + 1) * 1000 <= kLowestEdge) return false;
  const Band* known = find_band(band);
  if (known == nullptr) return false;
  if (digits < 8 && (whole + 1) * 1000 <= known->low) return false;  // the whole part, below the band as kHz
  Number number;
  if (!parse_number(freq, number) || inside<1>(number, *known)) return false;
  if (inside<1000>(number, *known)) {
    write_mhz(freq, 3, out);
    return true;
  }
  if (inside<1000000>(number, *known)) {
    write_mhz(freq, 6, out);
    return true;
  }
  return false;
}

}  // namespace engine
