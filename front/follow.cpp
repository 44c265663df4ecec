// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/follow.h"

#include <algorithm>
#include <ctime>
#include <exception>

#include "engine/file_paths.h"
#include "engine/progress_display.h"
#include "engine/wsjtx_message.h"
#include "front/converter_texts.h"
#include "front/failure.h"
#include "front/outcome.h"

namespace front {
namespace {

bool blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 26; }

}  // namespace

Follower::Follower(std::string source, engine::Options options) : source_(std::move(source)), options_(options) {
  options_.append = true;
}

bool Follower::ends_following(const engine::Outcome& outcome) {
  return outcome.status == engine::Outcome::Status::Failed &&
         (outcome.failure == engine::Outcome::Failure::NotALog ||
          (outcome.failure == engine::Outcome::Failure::File &&
           (outcome.file_failure.step == engine::FileStep::NameIsStream ||
            outcome.file_failure.step == engine::FileStep::SourceIsOutput ||
            outcome.file_failure.step == engine::FileStep::OutputIsFolder)));
}

FollowEvent Follower::first(engine::ProgressDisplay& display, FollowClock::time_point now) {
  (void)engine::platform::state_of(source_, seen_);
  changed_at_ = now;
  FollowEvent event = run(display, now, false);
  if (event.outcome.status == engine::Outcome::Status::Stopped) return {};
  if (event.kind == FollowEvent::Kind::None || event.kind == FollowEvent::Kind::Added)
    event.kind = FollowEvent::Kind::Outcome;  // told whatever it came to
  return event;
}

FollowEvent Follower::look(FollowClock::time_point now) {
  engine::platform::FileState state;
  const bool looked = engine::platform::state_of(source_, state) == 0;
  const bool changed = !looked || !(state == seen_);
  if (changed) {
    seen_ = state;
    changed_at_ = now;
    unended_taken_ = false;
  }
  const bool retry = failing_ && now - tried_at_ >= kRetryAfter;
  const bool unended_due = unended_ && !unended_taken_ && now - changed_at_ >= kUnendedRecordAfter;
  if (!changed && !retry && !unended_due) return {};
  return run(quiet_, now, unended_due);
}

int Follower::wait_milliseconds(FollowClock::time_point now) const {
  FollowClock::time_point next = now + kLookEvery;
  if (failing_) next = std::min(next, tried_at_ + kRetryAfter);
  if (unended_ && !unended_taken_) next = std::min(next, changed_at_ + kUnendedRecordAfter);
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
  return wait > 0 ? static_cast<int>(wait) : 0;
}

bool Follower::unended_record(std::uint64_t end) const {
  // What follows the last whole record: blanks, or a record begun.
  try {
    engine::platform::OpenedSource opened;
    if (engine::platform::open_source(source_, opened, engine::platform::Sharing::Everyone) != 0) return false;
    const engine::platform::OwnedFile file(opened.file);
    unsigned char bytes[4096];
    for (std::uint64_t at = end; at < opened.size;) {
      engine::platform::ErrorCode error = 0;
      const std::int64_t got = engine::platform::read_at(file.get(), bytes, sizeof bytes, at, error);
      if (got <= 0) return false;
      for (std::int64_t i = 0; i < got; ++i)
        if (!blank(bytes[i])) return true;
      at += static_cast<std::uint64_t>(got);
    }
  } catch (const std::exception&) {
  }
  return false;
}

FollowEvent Follower::told_failure(FollowEvent event) {
  failing_ = true;
  const std::string text = outcome_message(event.outcome).text;
  if (text == failure_told_) return {};  // told already
  failure_told_ = text;
  event.kind = FollowEvent::Kind::Failed;
  event.text = text;
  return event;
}

FollowEvent Follower::run(engine::ProgressDisplay& display, FollowClock::time_point now, bool whole) {
  tried_at_ = now;
  FollowEvent event;
  engine::platform::FileState state;
  if (engine::platform::state_of(source_, state) == 0 && !state.exists) {
    failing_ = unended_ = false;
    failure_told_.clear();
    point_ = engine::FollowPoint();  // made again: read whole
    if (waiting_told_) return event;
    waiting_told_ = true;
    event.kind = FollowEvent::Kind::Waiting;
    event.text = "Czekam na plik " + quoted(source_) + ": jeszcze nie istnieje.";
    return event;
  }
  waiting_told_ = false;
  std::uint64_t end = 0;  // of the last whole record
  try {
    if (!whole) end = engine::whole_records_end(source_);
    point_.source_end = whole ? ~std::uint64_t{0} : end;
    event.outcome = engine::convert(source_, display, options_, point_);
  } catch (const engine::IoError& error) {  // the look for the last record failed
    event.outcome.source_path = source_;
    event.outcome.status = engine::Outcome::Status::Failed;
    event.outcome.failure = engine::Outcome::Failure::File;
    event.outcome.file_failure = error.failure();
  }
  if (event.outcome.status == engine::Outcome::Status::Stopped) return event;  // nothing done: nothing told
  if (whole) {
    point_.forget_source();  // what it took ends in no <EOR>: the next change reads whole
    unended_taken_ = true;
  } else {
    unended_ = unended_record(end);
  }
  if (event.outcome.status == engine::Outcome::Status::Failed) return told_failure(event);
  failing_ = false;
  failure_told_.clear();
  if (event.outcome.status == engine::Outcome::Status::NotFound) {  // gone between the look and the run
    waiting_told_ = false;
    return {};
  }
  if (event.outcome.status == engine::Outcome::Status::Converted && event.outcome.records > 0) {
    added_ += event.outcome.records;
    last_added_at_ = local_time_text();
    last_sender_.clear();
    event.kind = FollowEvent::Kind::Added;
  }
  return event;
}

FollowEvent Follower::take_datagram(const unsigned char* data, std::size_t size) {
  const engine::WsjtxMessage message = engine::read_wsjtx_message(data, size);
  if (message.kind == engine::WsjtxMessage::Kind::Malformed) ++ignored_;
  if (message.kind != engine::WsjtxMessage::Kind::Qso) return {};
  FollowEvent event;
  event.outcome = engine::convert_text(message.adif, source_, quiet_, options_, point_);
  if (event.outcome.status == engine::Outcome::Status::Stopped) return {};
  if (event.outcome.status == engine::Outcome::Status::Failed) return told_failure(event);
  if (event.outcome.status == engine::Outcome::Status::NoQso ||
      (event.outcome.status == engine::Outcome::Status::Converted && event.outcome.records == 0 &&
       event.outcome.held == 0))
    ++ignored_;  // a text with no record
  if (event.outcome.status != engine::Outcome::Status::Converted || event.outcome.records == 0) return {};
  added_ += event.outcome.records;
  last_added_at_ = local_time_text();
  std::string sender;
  for (const char c : message.id) sender += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  last_sender_ = sender;
  event.kind = FollowEvent::Kind::Added;
  // One parenthesis with any other part of the summary.
  std::string summary = outcome_message(event.outcome).text;
  const std::string part = "od " + sender + " przez UDP";
  if (!summary.empty() && summary.back() == ')')
    summary.insert(summary.size() - 1, ", " + part);
  else
    summary += " (" + part + ")";
  event.text = summary;
  return event;
}

std::string ignored_text(std::uint64_t count) {
  const std::uint64_t tens = count % 100, ones = count % 10;
  const std::string n = std::to_string(count);
  if (count == 1) return "Pominięto 1 datagram UDP, który nie jest komunikatem WSJT-X.";
  if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
    return "Pominięto " + n + " datagramy UDP, które nie są komunikatami WSJT-X.";
  return "Pominięto " + n + " datagramów UDP, które nie są komunikatami WSJT-X.";
}

std::string listen_for_datagrams(engine::platform::DatagramSocket& socket, const UdpListening& udp,
                                 std::string& note) {
  int joined = 0;
  engine::platform::DatagramSocket opened;
  if (const engine::platform::ErrorCode error = opened.listen(udp.address, udp.port, udp.lan, joined); error != 0)
    return engine::platform::address_in_use(error)
               ? udp_port_held_text(udp.given)
               : udp_failed_text(udp.given) + ": " + reason_text(engine::platform::reason_of(error)) + ".";
  if ((udp.address >> 28) == 0xe && joined == 0) {
    note = udp_not_joined_text(udp.given);
    return {};
  }
  socket = std::move(opened);
  return {};
}

std::string following_text(const std::string& source, const std::string& log) {
  return "Śledzę plik " + quoted(source) + "; log " + (log.empty() ? engine::output_name_for(source) : log) +
         ". Ctrl+C kończy.";
}

std::string follow_status(const Follower& follower) {
  const std::string& source = follower.source();
  std::string text = "Śledzę plik " + source.substr(engine::file_name_start(source)) + ".";
  if (follower.added() > 0) {
    text += " Dopisane QSO: " + std::to_string(follower.added()) + ", ostatnie o " + follower.last_added_at();
    if (!follower.last_sender().empty()) text += " (od " + follower.last_sender() + " przez UDP)";
    text += ".";
  }
  return text;
}

std::string local_time_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

}  // namespace front
