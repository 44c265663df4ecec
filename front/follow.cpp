// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/follow.h"

#include <algorithm>
#include <ctime>

#include "engine/file_paths.h"
#include "engine/progress_display.h"
#include "front/converter_texts.h"
#include "front/failure.h"
#include "front/outcome.h"

namespace front {
namespace {

// What a datagram's sender is called: its id, control bytes made "?".
std::string sender_of(const std::string& id) {
  std::string sender;
  for (const char c : id) sender += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return sender;
}

}  // namespace

Follower::Follower(std::string source, engine::Options options) : source_(std::move(source)), options_(options) {
  options_.append = true;
}

bool Follower::ends_following(const engine::Outcome& outcome) {
  if (outcome.status == engine::Outcome::Status::NotFound) return true;  // no file to follow at the path
  return outcome.status == engine::Outcome::Status::Failed &&
         (outcome.failure == engine::Outcome::Failure::NotALog ||
          (outcome.failure == engine::Outcome::Failure::File &&
           (outcome.file_failure.step == engine::FileStep::NameIsStream ||
            outcome.file_failure.step == engine::FileStep::SourceIsOutput ||
            outcome.file_failure.step == engine::FileStep::OutputIsFolder)));
}

FollowEvent Follower::first(engine::ProgressDisplay& display, FollowClock::time_point now) {
  // A folder, a FIFO, a device: no file to follow, told as a plain run tells it.
  engine::platform::PathKind kind = engine::platform::PathKind::Missing;
  if (engine::platform::path_kind(source_, kind) == 0 &&
      (kind == engine::platform::PathKind::Directory || kind == engine::platform::PathKind::Other)) {
    FollowEvent event;
    event.kind = FollowEvent::Kind::Failed;
    event.outcome.source_path = source_;
    event.outcome.status = engine::Outcome::Status::NotFound;
    event.text = outcome_message(event.outcome).text;
    return event;
  }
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
  bool changed = !looked || !(state == seen_);
  if (changed) {
    seen_ = state;
    changed_at_ = now;
    unended_taken_ = false;
  } else if (check_taken_) {
    // Off a change's path: an edit anywhere before the point (a save that
    // wrote the file anew) makes the source read whole.
    check_taken_ = false;
    if (!point_.still_as_taken(source_)) {
      point_.forget();
      changed = true;
    }
  }
  const bool retry = failing_ && now - tried_at_ >= kRetryAfter;
  const bool unended_due = unended_ && !unended_taken_ && now - changed_at_ >= kUnendedRecordAfter;
  if (!changed && !retry && !unended_due) return {};
  FollowEvent event = run(quiet_, now, unended_due);
  if (event.outcome.status == engine::Outcome::Status::Stopped) return {};
  // The datagrams' QSOs that waited for the log go in once it can be written.
  if (!failing_ && !waiting_.empty() && event.kind != FollowEvent::Kind::Failed) {
    FollowEvent written = write_waiting(now);
    if (event.kind == FollowEvent::Kind::None) return written;
  }
  return event;
}

int Follower::wait_milliseconds(FollowClock::time_point now) const {
  FollowClock::time_point next = now + kLookEvery;
  if (failing_) next = std::min(next, tried_at_ + kRetryAfter);
  if (unended_ && !unended_taken_) next = std::min(next, changed_at_ + kUnendedRecordAfter);
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
  return wait > 0 ? static_cast<int>(wait) : 0;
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

void Follower::succeeded() {
  failing_ = false;
  failure_told_.clear();
}

FollowEvent Follower::run(engine::ProgressDisplay& display, FollowClock::time_point now, bool whole) {
  tried_at_ = now;
  FollowEvent event;
  engine::platform::FileState state;
  if (engine::platform::state_of(source_, state) == 0 && !state.exists) {
    unended_ = false;
    if (waiting_.empty()) succeeded();  // else the datagrams' failure stands until they are written
    point_.forget();  // made again: read whole
    if (waiting_told_) return event;
    waiting_told_ = true;
    event.kind = FollowEvent::Kind::Waiting;
    event.text = "Czekam na plik " + quoted(source_) + ": jeszcze nie istnieje.";
    return event;
  }
  waiting_told_ = false;
  const engine::FollowRun run = engine::follow_source(source_, point_, log_, display, options_, whole);
  event.outcome = run.outcome;
  if (event.outcome.status == engine::Outcome::Status::Stopped) return event;  // nothing done: nothing told
  if (whole)
    unended_taken_ = true;
  else
    unended_ = run.begun;
  check_taken_ = run.read_on;
  if (event.outcome.status == engine::Outcome::Status::Failed) return told_failure(event);
  succeeded();
  if (event.outcome.status == engine::Outcome::Status::NotFound) {  // gone between the look and the run
    waiting_told_ = false;
    return {};
  }
  if (event.outcome.status == engine::Outcome::Status::Converted && event.outcome.records > 0) {
    added_ += event.outcome.records;
    last_added_at_ = local_time_text();
    last_sender_.clear();
    event.kind = FollowEvent::Kind::Added;
    event.text = outcome_message(event.outcome).text;
  }
  return event;
}

FollowEvent Follower::take_datagram(const unsigned char* data, std::size_t size) {
  return take_message(engine::read_wsjtx_message(data, size));
}

FollowEvent Follower::take_message(engine::WsjtxMessage message) {
  if (message.kind == engine::WsjtxMessage::Kind::Malformed) ++ignored_;
  if (message.kind != engine::WsjtxMessage::Kind::Qso) return {};
  if (waiting_.size() >= kMostWaiting || waiting_bytes_ + message.adif.size() > kMostWaitingBytes)
    return refuse(1);
  waiting_bytes_ += message.adif.size();
  waiting_.push_back({std::move(message.adif), sender_of(message.id)});
  return {};
}

FollowEvent Follower::refuse(std::uint64_t count) {
  const bool told = not_kept_ > 0;
  not_kept_ += count;
  if (told || count == 0) return {};
  FollowEvent event;
  event.kind = FollowEvent::Kind::Note;
  event.text = "W pamięci czeka już " + std::to_string(kMostWaiting) +
               " QSO z UDP, których nie można jeszcze zapisać do logu; następnych nie zachowuję.";
  return event;
}

FollowEvent Follower::write_waiting(FollowClock::time_point now) {
  if (waiting_.empty()) return {};
  std::vector<std::string> texts;
  texts.reserve(waiting_.size());
  for (const WaitingQso& qso : waiting_) texts.push_back(qso.text);
  tried_at_ = now;
  FollowEvent event;
  const engine::FollowRun run = engine::follow_texts(texts, source_, point_, log_, quiet_, options_);
  event.outcome = run.outcome;
  event.datagrams = true;
  if (event.outcome.status == engine::Outcome::Status::Stopped) return {};  // nothing written: they wait
  if (event.outcome.status == engine::Outcome::Status::Failed) return told_failure(event);  // they wait
  succeeded();
  const std::string sender = waiting_.back().sender;
  waiting_.clear();
  waiting_bytes_ = 0;
  ignored_ += run.empty_texts;  // a text with no record
  if (event.outcome.status != engine::Outcome::Status::Converted || event.outcome.records == 0) return {};
  added_ += event.outcome.records;
  last_added_at_ = local_time_text();
  last_sender_ = sender;
  event.kind = FollowEvent::Kind::Added;
  event.sender = sender;
  event.text = outcome_message(event.outcome, {"od " + sender + " przez UDP"}).text;
  return event;
}

std::string ignored_text(std::uint64_t count) {
  const std::string n = std::to_string(count);
  switch (plural_form(count)) {
    case PluralForm::One: return "Pominięto 1 datagram UDP, który nie jest komunikatem WSJT-X.";
    case PluralForm::Few: return "Pominięto " + n + " datagramy UDP, które nie są komunikatami WSJT-X.";
    case PluralForm::Many: break;
  }
  return "Pominięto " + n + " datagramów UDP, które nie są komunikatami WSJT-X.";
}

std::string not_written_text(std::uint64_t count) {
  return "Nie zapisano do logu " + std::to_string(count) + " QSO z UDP.";
}

std::string listen_for_datagrams(engine::platform::DatagramSocket& socket, const UdpListening& udp,
                                 std::string& note) {
  int joined = 0;
  engine::platform::DatagramSocket opened;
  if (const engine::platform::ErrorCode error = opened.listen(udp.address, udp.port, udp.lan, joined); error != 0)
    return engine::platform::address_in_use(error)
               ? udp_port_held_text(udp.given)
               : udp_failed_text(udp.given) + ": " + reason_text(engine::platform::reason_of(error)) + ".";
  if (is_multicast(udp.address) && joined == 0) {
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

std::string datagram_name(const std::string& sender) { return "datagram UDP od " + sender; }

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
