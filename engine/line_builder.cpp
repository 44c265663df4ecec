// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/line_builder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/block16.h"
#include "engine/encoding.h"
#include "engine/frequency.h"

namespace engine {
namespace {

// The log line is put together in its place, 16 bytes at a time: every
// column is written left to right as 16 bytes (its text, then blanks), so
// that what a column writes past its end the next one writes over.
using Line = unsigned char*;
static_assert(kBlockRoom >= 16, "room for a column's 16 bytes at the line's end");

constexpr char kBlanks[] = "                ";


// A short text, with room to be read 16 bytes at once.
struct PaddedText {
  char bytes[16 + kBlockRoom];
  std::size_t size;
  constexpr PaddedText() : bytes{}, size(0) {}
  constexpr PaddedText(std::string_view text) : bytes{}, size(text.size() <= 16 ? text.size() : throw "too long") {
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = text[i];
  }
  PaddedView view() const { return PaddedView::vouched({bytes, size}); }
};

// The log's band texts, each with room to be read 16 bytes at once.
constexpr auto kPaddedBandTexts = [] {
  std::array<PaddedText, std::size(kBandTexts)> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = PaddedText(kBandTexts[i].text);
  return texts;
}();

// The modes the log has a letter for, by their names packed.
struct ModeCode {
  std::uint64_t word;
  char letter;
};

constexpr auto kModes = [] {
  std::array<ModeCode, std::size(kModeLetters)> modes{};
  for (std::size_t i = 0; i < modes.size(); ++i) modes[i] = {packed(kModeLetters[i].mode), kModeLetters[i].letter};
  return modes;
}();

// The size of the first word (what precedes the first space), counted up to
// 16: 16 means at least that.
std::size_t short_word_size(PaddedView value) {
  const unsigned size = value.size() < 16 ? static_cast<unsigned>(value.size()) : 16;
  return lowest_bit(Block16(value.bytes()).where(' ') | (~0u << size));
}

// What precedes the first space.
[[gnu::always_inline]] inline PaddedView first_word(PaddedView value) {
  std::size_t n = short_word_size(value);
  if (n == 16)
    while (n < value.size() && value[n] != ' ') ++n;
  return value.substr(0, n);
}

// Left-aligned: the first `n` characters of `text` at `at`.
void put_left(unsigned char* at, PaddedView text, std::size_t n) {
  Block16(text.bytes()).store_first(n, at);
}

// Left-aligned: the first word (of `word` characters, as short_word_size()
// tells), or its first `width` characters.
void put_word(unsigned char* at, std::size_t width, PaddedView value, std::size_t word) {
  put_left(at, value, std::min(width, word));
}

// Right-aligned: the trailing characters, with "," made "." when `points`.
void put_right(unsigned char* at, std::size_t width, PaddedView text, bool points = false) {
  const std::size_t n = std::min(width, text.size());
  Block16 trailing(text.bytes() + text.size() - n);
  if (points) trailing = trailing.replaced(',', '.');
  trailing.store_first(n, at + width - n);
}

// Characters 7-8, 5-6 and 3-4 of an ADIF date YYYYMMDD, with points: DD.MM.YY.
// The columns after it are blank already.
void put_date(unsigned char* at, std::string_view value) {
  if (value.size() >= 8) {
    const char whole[8] = {value[6], value[7], '.', value[4], value[5], '.', value[2], value[3]};
    std::memcpy(at, whole, 8);
    return;
  }
  if (value.empty()) return;
  const auto part = [&value](std::size_t from, std::size_t to) {
    return from > value.size() ? std::string_view() : value.substr(from - 1, to - from + 1);
  };
  const std::string_view parts[] = {part(7, 8), part(5, 6), part(3, 4)};
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) *at++ = '.';
    for (char c : parts[i]) *at++ = static_cast<unsigned char>(c);
  }
}

void put_report(unsigned char* at, std::size_t width, PaddedView value) {
  const std::size_t word = short_word_size(value);
  if (word <= width)
    put_right(at, width, value.substr(0, word));
  else
    put_left(at, value, width);
}

// FREQ in MHz with at most three decimals ("," read as "."), right-aligned
// (read back from kHz or Hz when its band tells, which is noted); without
// FREQ the band's lower edge, or an unknown band right-aligned.
void put_frequency(unsigned char* at, std::size_t width, PaddedView freq, PaddedView band,
                   unsigned& notes) {
  if (!freq.empty()) {
    MhzText mhz;
    PaddedView text = first_word(freq);
    if (!band.empty() && frequency_from_other_unit(text, band, mhz)) {
      notes |= kFrequencyInOtherUnit;
      text = mhz.view();
    }
    const unsigned head = text.size() < 16 ? static_cast<unsigned>(text.size()) : 16;
    const Block16 start(text.bytes());
    std::size_t point = std::string_view::npos;
    if (const unsigned points = (start.where('.') | start.where(',')) & Block16::first(head))
      point = lowest_bit(points);
    else if (text.size() > 16)
      point = text.view().find_first_of(".,");
    if (point != std::string_view::npos) text = text.substr(0, point + 4);
    put_right(at, width, text, /*points=*/true);
    return;
  }
  const PaddedView value = first_word(band);
  for (std::size_t i = 0; i < std::size(kBandTexts); ++i)
    if (kBandTexts[i].band == value) return put_right(at, width, kPaddedBandTexts[i].view());
  put_right(at, width, value);
}

char mode_letter(PaddedView mode) {
  const std::size_t size = short_word_size(mode);
  if (size > 4) return kOtherMode.letter;
  // The word's bytes and nothing after them: equal only to a name of its size.
  const std::uint64_t word = packed_prefix(mode.bytes(), size);
  for (const ModeCode& m : kModes)
    if (m.word == word) return m.letter;
  return kOtherMode.letter;
}

unsigned char yes_or_blank(std::string_view value) { return !value.empty() && value[0] == 'Y' ? 'Y' : ' '; }

// Each field's columns, from the log's layout.
constexpr Column kDate = column_of(Field::QsoDate), kTime = column_of(Field::TimeOn), kFreq = column_of(Field::Freq),
                 kCall = column_of(Field::Call), kMode = column_of(Field::Mode), kReceived = column_of(Field::RstRcvd),
                 kSent = column_of(Field::RstSent), kName = column_of(Field::Name), kQth = column_of(Field::Qth),
                 kGrid = column_of(Field::Gridsquare), kQslReceived = column_of(Field::QslRcvd),
                 kQslSent = column_of(Field::QslSent);

}  // namespace

unsigned build_line(const Record& record, RoomyBytes out) {
  assert(out.size() >= kLineLength);
  const Line line = reinterpret_cast<unsigned char*>(out.data());
  const Block16 blanks(reinterpret_cast<const unsigned char*>(kBlanks));  // 16 blanks and a NUL
  for (std::size_t at = 0; at < kLineLength; at += 16) blanks.store_first(16, line + at);
  // Left to right: see Line.
  put_date(line + kDate.offset, record[Field::QsoDate]);
  put_left(line + kTime.offset, record[Field::TimeOn], std::min(kTime.width, record[Field::TimeOn].size()));
  unsigned notes = record.notes;
  put_frequency(line + kFreq.offset, kFreq.width, record[Field::Freq], record[Field::Band], notes);
  const PaddedView call = record[Field::Call], name = record[Field::Name];
  const std::size_t call_word = short_word_size(call), name_word = short_word_size(name);
  put_word(line + kCall.offset, kCall.width, call, call_word);
  line[kMode.offset] = static_cast<unsigned char>(mode_letter(record[Field::Mode]));
  put_report(line + kReceived.offset, kReceived.width, record[Field::RstRcvd]);
  put_report(line + kSent.offset, kSent.width, record[Field::RstSent]);
  put_word(line + kName.offset, kName.width, name, name_word);
  put_left(line + kQth.offset, record[Field::Qth], std::min(kQth.width, record[Field::Qth].size()));
  put_word(line + kGrid.offset, kGrid.width, record[Field::Gridsquare], short_word_size(record[Field::Gridsquare]));
  line[kQslReceived.offset] = yes_or_blank(record[Field::QslRcvd]);
  line[kQslSent.offset] = yes_or_blank(record[Field::QslSent]);
  // What the columns could not hold (the values are in the log's code page).
  if (call.empty()) notes |= kNoCall;
  if (record[Field::QsoDate].empty()) notes |= kNoDate;
  // (Up to 16 bytes, short_word_size() is the first word's size.)
  if (call.size() > kCall.width || call_word < call.size()) notes |= kShortenedCall;
  if (name.size() > kName.width || name_word < name.size() || record[Field::Qth].size() > kQth.width)
    notes |= kShortenedNameOrQth;
  return notes;
}

std::string build_line(const Record& record) {
  char line[kLineLength + kBlockRoom];
  build_line(record, RoomyBytes::of(line));
  return std::string(line, kLineLength);
}

}  // namespace engine
