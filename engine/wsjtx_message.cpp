// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/wsjtx_message.h"

#include <chrono>
#include <cstdio>

#include "engine/adif_writer.h"

namespace engine {
namespace {

constexpr std::uint32_t kMagic = 0xadbccbda;
constexpr std::uint32_t kLoggedAdif = 12, kQsoLogged = 5;
constexpr std::uint32_t kNull = 0xffffffff;

// Reads a datagram's fields in order; once one runs past the end, every
// read after it fails too.
class Fields {
 public:
  Fields(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }

  std::uint64_t number(std::size_t bytes) {
    std::uint64_t value = 0;
    if (!take(bytes)) return 0;
    for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | data_[at_ - bytes + i];
    return value;
  }
  // A byte array; `null` tells a null one from an empty one.
  std::string_view bytes(bool* null = nullptr) {
    const auto length = static_cast<std::uint32_t>(number(4));
    if (null != nullptr) *null = ok_ && length == kNull;
    if (!ok_ || length == kNull) return {};
    if (!take(length)) return {};
    return {reinterpret_cast<const char*>(data_ + at_ - length), length};
  }
  // A QDateTime of schema 2 and up: the Julian day, the milliseconds since
  // midnight, the kind of time (2: an offset follows, which is left aside:
  // the time is taken as UTC).
  struct DateTime {
    std::int64_t julian_day = 0;
    std::uint32_t milliseconds = 0;
  };
  DateTime date_time() {
    DateTime time;
    time.julian_day = static_cast<std::int64_t>(number(8));
    time.milliseconds = static_cast<std::uint32_t>(number(4));
    const auto kind = number(1);
    if (kind == 2) (void)number(4);
    return time;
  }

 private:
  bool take(std::size_t bytes) {
    if (!ok_ || size_ - at_ < bytes) return ok_ = false;
    at_ += bytes;
    return true;
  }
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// A field of the record built, where the message gives its value.
void add_field(std::string& adif, std::string_view name, std::string_view value) {
  if (!value.empty()) append_adif_field(name, value, adif);
}

// A call that WSJT-X writes in angle brackets (a non-standard one).
std::string_view unwrapped(std::string_view call) {
  if (call.size() >= 2 && call.front() == '<' && call.back() == '>') return call.substr(1, call.size() - 2);
  return call;
}

// A Logged ADIF's CALL fields whose value WSJT-X wrapped in angle brackets,
// unwrapped as a QSO Logged's call is (the length made two less).
void unwrap_calls(std::string& adif) {
  for (std::size_t at = 0; (at = adif.find('<', at)) != std::string::npos; ++at) {
    if (adif.size() - at < 7) return;
    bool call = true;
    for (std::size_t i = 0; i < 4; ++i) call = call && (adif[at + 1 + i] & ~0x20) == "CALL"[i];
    if (!call || adif[at + 5] != ':') continue;
    std::size_t i = at + 6, length = 0;
    for (; i < adif.size() && adif[i] >= '0' && adif[i] <= '9' && length < 1000; ++i)
      length = length * 10 + static_cast<std::size_t>(adif[i] - '0');
    const std::size_t close = adif.find('>', i);
    if (i == at + 6 || close == std::string::npos || close + 1 + length > adif.size() || length < 2) continue;
    const std::size_t value = close + 1;
    if (adif[value] != '<' || adif[value + length - 1] != '>') continue;
    adif.erase(value + length - 1, 1);
    adif.erase(value, 1);
    adif.replace(at + 6, i - (at + 6), std::to_string(length - 2));
  }
}

}  // namespace

WsjtxMessage read_wsjtx_message(const unsigned char* data, std::size_t size) {
  WsjtxMessage message;
  Fields fields(data, size);
  if (fields.number(4) != kMagic) return message;
  const auto schema = fields.number(4);
  message.type = static_cast<std::uint32_t>(fields.number(4));
  message.id = std::string(fields.bytes());
  if (!fields.ok() || schema < 2) return message;
  if (message.type == kLoggedAdif) {
    bool null = false;
    const std::string_view text = fields.bytes(&null);
    if (!fields.ok() || null || text.empty()) return message;
    message.adif = std::string(text);
    unwrap_calls(message.adif);
    message.kind = WsjtxMessage::Kind::Qso;
    return message;
  }
  if (message.type != kQsoLogged) {
    message.kind = WsjtxMessage::Kind::Other;
    return message;
  }
  (void)fields.date_time();  // off
  const std::string_view call = unwrapped(fields.bytes());
  const std::string_view grid = fields.bytes();
  const std::uint64_t hz = fields.number(8);
  const std::string_view mode = fields.bytes();
  const std::string_view sent = fields.bytes();
  const std::string_view received = fields.bytes();
  (void)fields.bytes();  // power
  (void)fields.bytes();  // comments
  const std::string_view name = fields.bytes();
  const Fields::DateTime on = fields.date_time();
  if (!fields.ok()) return message;  // ends before its time on
  using namespace std::chrono;
  // Julian day 2440588 is 1970-01-01; a day outside years 1 to 9999 is none.
  constexpr std::int64_t kUnixDay = 2440588, kFirst = 1721426, kLast = 5373484;
  const bool real = on.julian_day >= kFirst && on.julian_day <= kLast;
  const year_month_day day{sys_days{days{real ? on.julian_day - kUnixDay : 0}}};
  const unsigned seconds = on.milliseconds / 1000;
  char date[16], time[16], mhz[32];
  std::snprintf(date, sizeof date, "%04d%02u%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  std::snprintf(time, sizeof time, "%02u%02u%02u", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  std::snprintf(mhz, sizeof mhz, "%llu.%06llu", static_cast<unsigned long long>(hz / 1000000),
                static_cast<unsigned long long>(hz % 1000000));
  message.adif = "<EOH>\n";
  add_field(message.adif, "CALL", call);
  add_field(message.adif, "GRIDSQUARE", grid);
  if (hz != 0) add_field(message.adif, "FREQ", mhz);
  add_field(message.adif, "MODE", mode);
  add_field(message.adif, "RST_SENT", sent);
  add_field(message.adif, "RST_RCVD", received);
  add_field(message.adif, "NAME", name);
  if (real && day.ok()) {
    add_field(message.adif, "QSO_DATE", date);
    add_field(message.adif, "TIME_ON", time);
  }
  message.adif += "<EOR>\n";
  message.kind = WsjtxMessage::Kind::Qso;
  return message;
}

}  // namespace engine
