// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/held_qsos.h"

#include <cstring>

#include "engine/log_layout.h"
#include "engine/log_line.h"

namespace engine {
namespace {

// Two minutes apart at most: a QSO's start in one log, its end in another.
constexpr std::int64_t kLeeway = 2;

// A table is filled to at most 7/10 of its slots.
constexpr std::size_t kFillTenths = 7;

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

constexpr std::uint64_t kExactSeed = 0x2d358dccaa6c78a5ULL, kKeySeed = 0x8bb84b93962eacc9ULL;

}  // namespace

HeldQsos::Prints HeldQsos::prints_of(std::string_view line) const {
  Prints prints;
  const std::string_view call = column_text(line, Field::Call);
  const std::uint32_t date = call.empty() ? 0 : log_date(line, current_year_);
  const int time = date == 0 ? -1 : log_time(line);
  if (time >= 0) {
    const std::string_view band = log_band(line);
    const char mode = line[column_of(Field::Mode).offset];
    std::uint64_t key = hash_of(call, kKeySeed);
    key = hash_of(band, key);
    key = mixed(key ^ static_cast<unsigned char>(mode));
    prints.key = key | 1;
    prints.minute = day_number(date) * 24 * 60 + time;
  } else {
    prints.exact = hash_of(line.substr(0, kLineLength), kExactSeed) | 1;
  }
  return prints;
}

std::uint64_t HeldQsos::near_print(std::uint64_t key, std::int64_t minute) {
  return mixed(key ^ mixed(static_cast<std::uint64_t>(minute) + 0x632be59bd9b4e019ULL)) | 1;
}

bool HeldQsos::holds(std::string_view line) const {
  if (used_ == 0) return false;
  const Prints prints = prints_of(line);
  if (prints.key == 0) return has(prints.exact);
  for (std::int64_t minute = prints.minute - kLeeway; minute <= prints.minute + kLeeway; ++minute)
    if (has(near_print(prints.key, minute))) return true;
  return false;
}

void HeldQsos::add(std::string_view line) {
  const Prints prints = prints_of(line);
  insert(prints.key == 0 ? prints.exact : near_print(prints.key, prints.minute));
}

void HeldQsos::reserve(std::size_t count) {
  std::size_t slots = 1024;
  while (slots * kFillTenths / 10 < count) slots *= 2;
  if (slots > slots_.size()) grow(slots);
}

void HeldQsos::clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  used_ = 0;
}

bool HeldQsos::has(std::uint64_t print) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(print) & mask;; at = (at + 1) & mask) {
    if (slots_[at] == print) return true;
    if (slots_[at] == 0) return false;
  }
}

void HeldQsos::insert(std::uint64_t print) {
  if ((used_ + 1) * 10 > slots_.size() * kFillTenths) grow(slots_.empty() ? 1024 : slots_.size() * 2);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(print) & mask;; at = (at + 1) & mask) {
    if (slots_[at] == print) return;
    if (slots_[at] == 0) {
      slots_[at] = print;
      ++used_;
      return;
    }
  }
}

void HeldQsos::grow(std::size_t slots) {
  std::vector<std::uint64_t> old = std::move(slots_);
  slots_.assign(slots, 0);
  const std::size_t mask = slots - 1;
  for (const std::uint64_t print : old) {
    if (print == 0) continue;
    std::size_t at = static_cast<std::size_t>(print) & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = print;
  }
}

}  // namespace engine
