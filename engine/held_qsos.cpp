// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/held_qsos.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/buffers.h"
#include "engine/frequency.h"
#include "engine/log_layout.h"
#include "engine/log_line.h"

namespace engine {
namespace {

// Two minutes apart at most: a QSO's start in one log, its end in another.
constexpr std::int64_t kLeeway = 2;

// A table is filled to at most 7/10 of its slots.
constexpr std::size_t kFillTenths = 7;
// Whether a table of `slots` is too full to hold `lines`.
constexpr bool too_full(std::size_t lines, std::size_t slots) { return lines * 10 > slots * kFillTenths; }

constexpr std::uint64_t mixed(std::uint64_t x) {  // splitmix64's finalizer
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

// A 64-bit hash of `bytes`, eight at a time, after `seed`.
std::uint64_t hash_of(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = mixed(seed ^ bytes.size());
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    h = mixed(h ^ word) + 0x9e3779b97f4a7c15ULL;
  }
  std::uint64_t last = 0;
  if (at < bytes.size()) std::memcpy(&last, bytes.data() + at, bytes.size() - at);
  return mixed(h ^ last ^ (static_cast<std::uint64_t>(bytes.size() - at) << 59));
}

constexpr std::uint64_t kExactSeed = 0x2d358dccaa6c78a5ULL, kKeySeed = 0x8bb84b93962eacc9ULL,
                        kBandSeed = 0x3c6ef372fe94f82bULL;

// A slot holds a line's key: the 64-bit hash of its call, band and mode
// (never 0, the empty slot), which also gives its first slot, so that the
// lines of one call, band and mode lie together and one pass finds any
// minute near one; and beside it, in an array of its own, the line's minute
// from the first of 1900 on. A line that (b) does not apply to is kept by the
// hash of its columns, its minute kExactMinute.
constexpr std::uint32_t kExactMinute = ~std::uint32_t{0};
// Set in every hash kept, so that none is 0; the top bit, as the low ones
// choose the slot.
constexpr std::uint64_t kSetBit = std::uint64_t{1} << 63;

// The log's years have two digits, which compare as the nearest pair
// whatever the clock says (99 and 00 are a year apart, as 26 and 27 are):
// a minute is counted within a cycle of a hundred years, read as 2000 to
// 2099 (every fourth a leap year, 00 too), and two minutes are as far apart
// as they are around it.
constexpr std::uint32_t kCycleMinutes = (100 * 365 + 25) * 24 * 60;

// The day of columns 1-8, "DD.MM.YY", counted from 01.01.00 within the
// cycle; -1 for a text that is no real day of it.
int cycle_day(std::string_view line) {
  LogDay date;
  if (!log_day(line, date)) return -1;
  using namespace std::chrono;
  // Two digits each: no value wraps.
  const year_month_day day{year{2000 + date.yy}, month{static_cast<unsigned>(date.month)},
                           std::chrono::day{static_cast<unsigned>(date.day)}};
  if (!day.ok()) return -1;
  return static_cast<int>((sys_days{day} - sys_days{year{2000} / January / 1}).count());
}

// `text` with a-z made A-Z, into `out` (at least as long).
std::string_view upper_case(std::string_view text, char* out) {
  for (std::size_t i = 0; i < text.size(); ++i)
    out[i] = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
  return {out, text.size()};
}

}  // namespace

std::uint64_t band_number(const FreqColumn& column) {
  char upper[kLineLength];
  const std::string_view band = upper_case(column.band_or_text(), upper);
  if (const int index = adif_band_index_of_name(band); index >= 0) return static_cast<std::uint64_t>(index);
  return hash_of(band, kBandSeed);
}

std::uint64_t band_number(std::string_view line) {
  // The log's own form of a frequency (digits, a point, up to three
  // decimals), which nearly every line has, read here at once.
  const std::string_view text = column_text(line, Field::Freq);
  std::uint64_t khz = 0;
  std::size_t at = 0, decimals = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') khz = khz * 10 + static_cast<unsigned>(text[at++] - '0');
  const bool whole = at > 0 && at <= 7;
  bool plain = whole && (at == text.size() || text[at] == '.');
  if (plain && at < text.size()) {
    for (++at; at < text.size() && decimals < 4 && text[at] >= '0' && text[at] <= '9'; ++at, ++decimals)
      khz = khz * 10 + static_cast<unsigned>(text[at] - '0');
    plain = at == text.size() && decimals <= 3;
  }
  if (plain && band_of_log_text(text).empty()) {
    for (; decimals < 3; ++decimals) khz *= 10;
    const int band = adif_band_index(khz * 1000);
    if (band >= 0) return static_cast<std::uint64_t>(band);
    return hash_of(text, kBandSeed);
  }
  return band_number(freq_column(line));
}

namespace {

// Whether a line kept at `kept` holds one of `minute`: the same columns (a),
// or minutes no more than kLeeway apart (b).
bool near(std::uint32_t kept, std::uint32_t minute) {
  if (minute == kExactMinute || kept == kExactMinute) return kept == minute;
  const std::uint32_t apart = kept > minute ? kept - minute : minute - kept;
  return std::min(apart, kCycleMinutes - apart) <= kLeeway;
}

}  // namespace

HeldQsos::Key key_of(std::string_view line) {
  HeldQsos::Key key;
  char call_bytes[kLineLength];
  const std::string_view call = upper_case(column_text(line, Field::Call), call_bytes);
  const int day = call.empty() ? -1 : cycle_day(line);
  const int time = day < 0 ? -1 : log_time(line);
  if (time >= 0) {
    char mode = line[column_of(Field::Mode).offset];
    if (mode >= 'a' && mode <= 'z') mode = static_cast<char>(mode - 'a' + 'A');
    const std::uint64_t hash = hash_of(call, kKeySeed ^ band_number(line));
    key.hash = mixed(hash ^ static_cast<unsigned char>(mode)) | kSetBit;
    key.minute = static_cast<std::uint32_t>(day) * 24 * 60 + static_cast<std::uint32_t>(time);
  } else {
    key.hash = hash_of(line.substr(0, kLineLength), kExactSeed) | kSetBit;
    key.minute = kExactMinute;
  }
  return key;
}

bool dated_qso_line(std::string_view line) {
  return !column_text(line, Field::Call).empty() && cycle_day(line) >= 0;
}

void HeldQsos::make_room(std::size_t more) {
  if (too_full(used_ + waiting_count_ + more, slots_)) grow(slots_ == 0 ? 1024 : slots_ * 2);
}

void HeldQsos::ask_for(const Key& key) const {
  const std::size_t at = static_cast<std::size_t>(key.hash) & (slots_ - 1);
  __builtin_prefetch(&hashes_[at], 1);
  __builtin_prefetch(&minutes_[at], 1);
}

bool HeldQsos::hold(const Key& key) {
  make_room(1);
  const std::size_t mask = slots_ - 1;
  for (std::size_t at = static_cast<std::size_t>(key.hash) & mask;; at = (at + 1) & mask) {
    const std::uint64_t hash = hashes_[at];
    if (hash == 0) {  // not held: the line takes the slot
      hashes_[at] = key.hash;
      minutes_[at] = key.minute;
      ++used_;
      return false;
    }
    if (hash == key.hash && near(minutes_[at], key.minute)) return true;
  }
}

void HeldQsos::add(std::string_view line) {
  Answer none;
  (void)take(line, 0, false, none);
}

bool HeldQsos::ask(std::string_view line, std::uint32_t ticket, Answer& answer) {
  return take(line, ticket, true, answer);
}

bool HeldQsos::take(std::string_view line, std::uint32_t ticket, bool asked, Answer& answer) {
  make_room(1);
  const Key key = key_of(line);
  ask_for(key);
  const bool answered = waiting_count_ == kAhead && settle_first(answer);
  waiting_[(waiting_first_ + waiting_count_++) % kAhead] = {key, ticket, asked};
  return answered;
}

bool HeldQsos::settle_first(Answer& answer) {
  const Waiting first = waiting_[waiting_first_];
  waiting_first_ = (waiting_first_ + 1) % kAhead;
  --waiting_count_;
  if (!first.asked) {
    place(first.key);
    return false;
  }
  answer = {first.ticket, hold(first.key)};
  return true;
}

bool HeldQsos::settle(Answer& answer) {
  while (waiting_count_ > 0)
    if (settle_first(answer)) return true;
  waiting_first_ = 0;
  return false;
}

void HeldQsos::clear() {
  waiting_count_ = waiting_first_ = 0;
  hashes_.reset();
  minutes_.reset();
  slots_ = used_ = 0;
}

void HeldQsos::place(const Key& key) {
  const std::size_t mask = slots_ - 1;
  for (std::size_t at = static_cast<std::size_t>(key.hash) & mask;; at = (at + 1) & mask) {
    if (hashes_[at] == key.hash && minutes_[at] == key.minute) return;
    if (hashes_[at] == 0) {
      hashes_[at] = key.hash;
      minutes_[at] = key.minute;
      ++used_;
      return;
    }
  }
}

void HeldQsos::grow(std::size_t slots) {
  const ZeroedBuffer<std::uint64_t> old_hashes = std::move(hashes_);
  const ZeroedBuffer<std::uint32_t> old_minutes = std::move(minutes_);
  const std::size_t old_slots = slots_;
  // The pages had at once: a table is written all over, soon.
  hashes_ = new_zeroed_buffer<std::uint64_t>(slots);
  minutes_ = new_zeroed_buffer<std::uint32_t>(slots);
  slots_ = slots;
  used_ = 0;
  for (std::size_t i = 0; i < old_slots; ++i)
    if (old_hashes[i] != 0) place(Key{old_hashes[i], old_minutes[i]});
}

}  // namespace engine
