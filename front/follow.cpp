// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/follow.h"

#include <algorithm>
#include <ctime>
#include <utility>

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

Follower::Follower(std::vector<std::string> sources, engine::Options options) : options_(options) {
  options_.append = true;
  if (sources.empty()) sources.emplace_back();
  for (std::string& path : sources) {
    if (std::any_of(sources_.begin(), sources_.end(), [&](const Source& s) { return same_file(s.path, path); }))
      continue;  // a file given twice is followed once
    const std::string log = !options_.log.empty() ? options_.log : engine::output_name_for(path);
    auto same = std::find_if(logs_.begin(), logs_.end(), [&](const Log& l) { return l.name == log; });
    if (same == logs_.end()) {
      logs_.push_back({log, {}, {}});
      same = logs_.end() - 1;
    }
    Source& source = sources_.emplace_back();
    source.path = std::move(path);
    source.log = static_cast<std::size_t>(same - logs_.begin());
  }
}

Follower::Follower(std::string source, engine::Options options)
    : Follower(std::vector<std::string>{std::move(source)}, std::move(options)) {}

std::vector<std::string> Follower::sources() const {
  std::vector<std::string> paths;
  for (const Source& source : sources_) paths.push_back(source.path);
  return paths;
}

std::vector<std::string> Follower::logs() const {
  std::vector<std::string> names;
  for (const Log& log : logs_) names.push_back(log.name);
  return names;
}

std::vector<std::string> Follower::named(const std::string& path) const {
  if (sources_.size() < 2) return {};
  return {"z pliku " + quoted(path)};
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

std::vector<FollowEvent> Follower::first(engine::ProgressDisplay& display, FollowClock::time_point now) {
  std::vector<FollowEvent> events;
  // A first run that ends following (a folder, a refused log) ends the
  // others' too: what they would say of the same log is told once.
  for (Source& source : sources_) {
    events.push_back(first_of(source, display, now));
    if (events.back().kind == FollowEvent::Kind::Failed && ends_following(events.back().outcome)) break;
  }
  return events;
}

FollowEvent Follower::first_of(Source& source, engine::ProgressDisplay& display, FollowClock::time_point now) {
  // A folder, a FIFO, a device: no file to follow, told as a plain run tells it.
  engine::platform::PathKind kind = engine::platform::PathKind::Missing;
  if (engine::platform::path_kind(source.path, kind) == 0 &&
      (kind == engine::platform::PathKind::Directory || kind == engine::platform::PathKind::Other)) {
    FollowEvent event;
    event.kind = FollowEvent::Kind::Failed;
    event.source = source.path;
    event.outcome.source_path = source.path;
    event.outcome.status = engine::Outcome::Status::NotFound;
    event.text = outcome_message(event.outcome).text;
    return event;
  }
  (void)engine::platform::state_of(source.path, source.seen);
  source.changed_at = now;
  FollowEvent event = run(source, display, now, false);
  if (event.outcome.status == engine::Outcome::Status::Stopped) return {};
  if (event.kind == FollowEvent::Kind::None || event.kind == FollowEvent::Kind::Added) {
    event.kind = FollowEvent::Kind::Outcome;  // told whatever it came to
    event.text = outcome_message(event.outcome, named(source.path)).text;
  }
  return event;
}

std::vector<FollowEvent> Follower::look(FollowClock::time_point now) {
  std::vector<FollowEvent> events;
  bool log_written = false;  // the datagrams' log, by a run now
  // A run that found its log other than left (a QSO taken out by hand)
  // makes the other sources of that log run at once, read whole, so that
  // what the log lost comes back: a second pass, and a third at most.
  // A failing source tried again has the other failing sources of its log
  // tried with it, in their order: a change that came while the log could
  // not be written goes in where appending them all would put it.
  std::vector<bool> retry(logs_.size(), false);
  for (const Source& source : sources_)
    if (source.failing && now - source.tried_at >= kRetryAfter) retry[source.log] = true;
  for (int pass = 0; pass < 3; ++pass) {
    bool again = false;
    for (Source& source : sources_) {
      if (pass > 0 && !source.due) continue;
      bool ran = false;
      FollowEvent event = look_at(source, now, ran, pass == 0 && retry[source.log]);
      if (ran && source.log == 0 && !source.failing) log_written = true;
      if (ran && !source.kept_log && event.outcome.status != engine::Outcome::Status::Stopped)
        for (Source& other : sources_)
          if (&other != &source && other.log == source.log && other.point.reads_from() > 0) again = other.due = true;
      if (event.kind != FollowEvent::Kind::None) events.push_back(std::move(event));
      if (options_.stop && options_.stop()) return events;  // a wait given up: following ends
    }
    if (!again) break;
  }
  // The datagrams' QSOs that waited for the log go in once it can be written.
  if (!waiting_.empty() && (log_written || (datagrams_failing_ && now - datagrams_tried_at_ >= kRetryAfter))) {
    FollowEvent written = write_waiting(now);
    if (written.kind != FollowEvent::Kind::None) events.push_back(std::move(written));
  }
  return events;
}

FollowEvent Follower::look_at(Source& source, FollowClock::time_point now, bool& ran, bool retry_log) {
  engine::platform::FileState state;
  const bool looked = engine::platform::state_of(source.path, state) == 0;
  bool changed = !looked || !(state == source.seen);
  if (changed) {
    source.seen = state;
    source.changed_at = now;
    source.unended_taken = false;
  } else if (source.check_taken) {
    // Off a change's path: an edit anywhere before the point (a save that
    // wrote the file anew) makes the source read whole.
    source.check_taken = false;
    if (!source.point.still_as_taken(source.path)) {
      source.point.forget();
      changed = true;
    }
  }
  const bool retry = source.failing && (retry_log || now - source.tried_at >= kRetryAfter);
  const bool unended_due =
      source.unended && !source.unended_taken && now - source.changed_at >= kUnendedRecordAfter;
  const bool due = std::exchange(source.due, false);
  if (!changed && !retry && !unended_due && !due) return {};
  FollowEvent event = run(source, quiet_, now, unended_due);
  if (event.outcome.status == engine::Outcome::Status::Stopped) return {};
  ran = true;
  return event;
}

int Follower::wait_milliseconds(FollowClock::time_point now) const {
  FollowClock::time_point next = now + kLookEvery;
  for (const Source& source : sources_) {
    if (source.due) return 0;
    if (source.failing) next = std::min(next, source.tried_at + kRetryAfter);
    if (source.unended && !source.unended_taken) next = std::min(next, source.changed_at + kUnendedRecordAfter);
  }
  if (datagrams_failing_ && !waiting_.empty()) next = std::min(next, datagrams_tried_at_ + kRetryAfter);
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
  return wait > 0 ? static_cast<int>(wait) : 0;
}

FollowEvent Follower::told_failure(FollowEvent event, Failing failing) {
  failing.failing = true;
  const std::string text = outcome_message(event.outcome).text;
  // Told already, for this run's source or another's of the same log.
  const bool told = text == failing.told || text == failing.log_told;
  failing.told = failing.log_told = text;
  if (told) return {};
  event.kind = FollowEvent::Kind::Failed;
  event.text = text;
  return event;
}

FollowEvent Follower::run(Source& source, engine::ProgressDisplay& display, FollowClock::time_point now,
                          bool whole) {
  source.tried_at = now;
  FollowEvent event;
  event.source = source.path;
  const auto succeeded = [&] {
    source.failing = false;
    source.failure_told.clear();
    logs_[source.log].failure_told.clear();
  };
  engine::platform::FileState state;
  if (engine::platform::state_of(source.path, state) == 0 && !state.exists) {
    source.unended = false;
    succeeded();
    source.point.forget();  // made again: read whole
    if (source.waiting_told) return {};
    source.waiting_told = true;
    event.kind = FollowEvent::Kind::Waiting;
    event.text = "Czekam na plik " + quoted(source.path) + ": jeszcze nie istnieje.";
    return event;
  }
  source.waiting_told = false;
  const engine::FollowRun run =
      engine::follow_source(source.path, source.point, logs_[source.log].state, display, options_, whole);
  event.outcome = run.outcome;
  if (event.outcome.status == engine::Outcome::Status::Stopped) return event;  // nothing done: nothing told
  source.read_on = run.read_on;
  source.kept_log = run.kept_log;
  if (whole)
    source.unended_taken = true;
  else
    source.unended = run.begun;
  source.check_taken = run.read_on;
  if (event.outcome.status == engine::Outcome::Status::Failed)
    return told_failure(event, {source.failing, source.failure_told, logs_[source.log].failure_told});
  succeeded();
  if (event.outcome.status == engine::Outcome::Status::NotFound) {  // gone between the look and the run
    source.waiting_told = false;
    return {};
  }
  if (event.outcome.status == engine::Outcome::Status::Converted && event.outcome.records > 0) {
    added_ += event.outcome.records;
    last_added_at_ = local_time_text();
    last_sender_.clear();
    last_source_ = source.path;
    event.kind = FollowEvent::Kind::Added;
    event.text = outcome_message(event.outcome, named(source.path)).text;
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
  datagrams_tried_at_ = now;
  FollowEvent event;
  const engine::FollowRun run = engine::follow_texts(texts, source(), logs_.front().state, quiet_, options_);
  event.outcome = run.outcome;
  event.datagrams = true;
  if (event.outcome.status == engine::Outcome::Status::Stopped) return {};  // nothing written: they wait
  if (event.outcome.status == engine::Outcome::Status::Failed)  // they wait
    return told_failure(event, {datagrams_failing_, datagrams_failure_told_, logs_.front().failure_told});
  datagrams_failing_ = false;
  datagrams_failure_told_.clear();
  logs_.front().failure_told.clear();
  if (!run.kept_log)  // the log found other than left: its sources run at the next look, read whole
    for (Source& other : sources_)
      if (other.log == 0 && other.point.reads_from() > 0) other.due = true;
  // Every sender of the QSOs written, in the order they first came (a burst
  // kept while the log could not be written may hold several).
  std::string senders;
  std::vector<const std::string*> named_senders;
  for (const WaitingQso& qso : waiting_)
    if (std::none_of(named_senders.begin(), named_senders.end(), [&](const std::string* s) { return *s == qso.sender; })) {
      named_senders.push_back(&qso.sender);
      senders += (senders.empty() ? "" : ", ") + qso.sender;
    }
  const std::string sender = waiting_.back().sender;
  waiting_.clear();
  waiting_bytes_ = 0;
  ignored_ += run.empty_texts;  // a text with no record
  if (event.outcome.status != engine::Outcome::Status::Converted || event.outcome.records == 0) return {};
  added_ += event.outcome.records;
  last_added_at_ = local_time_text();
  last_sender_ = sender;
  last_source_.clear();
  event.kind = FollowEvent::Kind::Added;
  event.sender = sender;
  event.text = outcome_message(event.outcome, {"od " + senders + " przez UDP"}).text;
  return event;
}

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  engine::FileIdentity first, second;
  return engine::platform::identity_of(a, first) && engine::platform::identity_of(b, second) && first == second;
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
  return following_text(std::vector<std::string>{source}, log);
}

std::string following_text(const std::vector<std::string>& sources, const std::string& log) {
  std::string files;
  std::vector<std::string> logs;
  for (const std::string& source : sources) {
    files += (files.empty() ? "" : ", ") + quoted(source);
    const std::string name = log.empty() ? engine::output_name_for(source) : log;
    if (std::find(logs.begin(), logs.end(), name) == logs.end()) logs.push_back(name);
  }
  std::string text = (sources.size() > 1 ? "Śledzę pliki " : "Śledzę plik ") + files;
  text += logs.size() > 1 ? "; logi " : "; log ";
  for (std::size_t i = 0; i < logs.size(); ++i) text += (i > 0 ? ", " : "") + logs[i];
  return text + ". Ctrl+C kończy.";
}

std::string follow_status(const Follower& follower) {
  const std::vector<std::string> sources = follower.sources();
  // A file's name; with its folder's when another source has that name too
  // (WSJT-X's and JTDX's logs are both wsjtx_log.adi).
  const auto name = [&](const std::string& path) {
    const std::size_t start = engine::file_name_start(path);
    const std::string own = path.substr(start);
    const bool shared = std::count_if(sources.begin(), sources.end(), [&](const std::string& other) {
                          return other.substr(engine::file_name_start(other)) == own;
                        }) > 1;
    if (!shared || start < 2) return own;
    return path.substr(engine::file_name_start(path.substr(0, start - 1)));
  };
  std::string text = sources.size() > 1 ? "Śledzę pliki " : "Śledzę plik ";
  for (std::size_t i = 0; i < sources.size(); ++i) text += (i > 0 ? ", " : "") + name(sources[i]);
  text += ".";
  if (follower.added() > 0) {
    text += " Dopisane QSO: " + std::to_string(follower.added()) + ", ostatnie o " + follower.last_added_at();
    if (!follower.last_sender().empty())
      text += " (od " + follower.last_sender() + " przez UDP)";
    else if (sources.size() > 1 && !follower.last_source().empty())
      text += " (z pliku " + name(follower.last_source()) + ")";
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
