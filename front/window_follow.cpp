// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_follow.h"

#include <utility>

#include "front/converter_texts.h"
#include "front/failure.h"
#include "front/texts.h"
#include "front/window_request.h"

namespace front {

// Decides what the main window's controls allow, and runs the following from Start to Stop.
// start() builds the session in a local variable and hands it to session_ once nothing can refuse
// it any more; tick() steps it and turns its events into the status line; end() finishes and drops
// it. The window's events may call back in while a step waits for another writer's lock, so
// ticking_ turns nested ticks away, and stop() then leaves just a request in stop_asked_, which
// the running tick() carries out after its step has returned.
ControlStates control_states(const std::string& edit1, bool append_ticked, bool follow_ticked, bool following,
                             bool udp_ticked) {
  ControlStates states;
  const bool appends = appends_apply(edit1);
  states.edit1 = states.choose = states.since = states.takes_input = !following;
  states.follow_enabled = !following && appends;
  states.append_enabled = !following && appends && !follow_ticked;
  // The follow tick counts here just for a source that can be appended to: with follow ticked and
  // append not, an ADIF source shows this box ticked, while a .lxt log leaves it unticked.
  states.append_checked = append_ticked || (follow_ticked && appends);
  states.udp_enabled = states.follow_enabled && follow_ticked;
  states.address_enabled = states.udp_enabled && udp_ticked;
  states.start_caption = following ? kStopCaption : kStartCaption;
  return states;
}

std::optional<Message> WindowFollowing::start(const std::vector<std::string>& sources, const std::string& log,
                                              const std::string& since, engine::ProgressDisplay& display, bool udp,
                                              const std::string& address) {
  if (ticking_) return std::nullopt;  // a Start clicked while the last tick ends
  (void)stop();
  WindowRequest request = window_request(true, since);
  if (request.refusal) return request.refusal;
  const std::string edit1 = sources.empty() ? std::string() : sources.front();
  if (edit1.empty()) return outcome_message(engine::convert(edit1, display, engine::Direction::ToLxt, request.options));
  request.options.log = log;
  // The run asks this anew through the object, so a stop asked for later is seen. Like the two
  // callbacks below it captures this, so the object must stay where it is while the session lives.
  request.options.stop = [this] { return stop_asked_; };
  auto session = std::make_unique<FollowSession>(sources, request.options);
  if (udp && session->follower().logs().size() > 1) return Message{udp_one_log_text(), kErrorCaption, true, {}};
  session->quiet().waiting = [this](const std::string& path) { status_ = waiting_text(path); };
  session->quiet().pause = [this] {
    if (while_waiting) while_waiting();
  };
  std::string udp_note;
  if (udp) {
    const std::size_t first = address.find_first_not_of(" \t");
    const std::string given =
        first == std::string::npos ? kUdpDefault : address.substr(first, address.find_last_not_of(" \t") - first + 1);
    UdpListening listening{given, 0, 0, false};
    if (!read_udp_address(given, listening.address, listening.port))
      return Message{bad_udp_text(given), kErrorCaption, true, {}};
    if (const std::string failure = session->listen(listening, nullptr, udp_note); !failure.empty())
      return Message{failure, kErrorCaption, true, {}};
  }
  const std::vector<FollowEvent> firsts = session->first(display, FollowClock::now());
  for (const FollowEvent& first : firsts)
    if (on_event) on_event(first);
  // One source's failure of this kind ends following for all of them. The events were told to
  // on_event before this check, so a listener hears of the failure too.
  for (const FollowEvent& first : firsts)
    if (first.kind == FollowEvent::Kind::Failed && Follower::ends_following(first.outcome)) {
      // A wait during the first run may have left its text here, and nothing is followed now.
      status_.clear();
      return outcome_message(first.outcome);  // the session, and its socket, go
    }
  std::optional<Message> box;
  if (firsts.size() == 1) {
    const FollowEvent& first = firsts.front();
    switch (first.kind) {
      case FollowEvent::Kind::Waiting: status_ = first.text; break;
      case FollowEvent::Kind::Failed:
        box = outcome_message(first.outcome);
        status_ = first.text;
        break;
      default:
        box = outcome_message(first.outcome);
        status_ = follow_status(session->follower());
        break;
    }
  } else {
    // One box for every source's first run, a line each; the status line
    // names what waits or failed after what is followed.
    status_ = follow_status(session->follower());
    // Say A was converted, B waits and C failed: the status line gets what is followed, then B's
    // and C's texts; the box gets a line for A and one for C, and C's error turns its caption into
    // an error's. If all of them wait, there is no box.
    for (const FollowEvent& first : firsts) {
      if (first.kind == FollowEvent::Kind::None) continue;
      if (first.kind == FollowEvent::Kind::Waiting || first.kind == FollowEvent::Kind::Failed)
        status_ += ' ' + first.text;
      if (first.kind == FollowEvent::Kind::Waiting) continue;
      Message message = outcome_message(first.outcome);
      if (first.kind == FollowEvent::Kind::Outcome) message.text = first.text;  // the source named
      if (!box) {
        box = std::move(message);
        continue;
      }
      box->text += '\n' + message.text;
      if (message.error && !box->error) {
        box->error = true;
        box->caption = message.caption;
      }
      if (!message.details.empty()) box->details += (box->details.empty() ? "" : "\n") + message.details;
    }
  }
  if (!udp_note.empty()) {
    status_ += ' ';
    status_ += udp_note;
  }
  // Kept only now: on each return above, the local pointer destroyed the session, and tick() saw
  // no session to step.
  session_ = std::move(session);
  return box;
}

bool WindowFollowing::tick() {
  if (session_ == nullptr || ticking_) return false;
  ticking_ = true;
  const std::string before = status_;
  bool changed = false;
  for (const FollowEvent& event : session_->step(FollowClock::now())) {
    // ticking_ is still set here, so a listener that calls stop() leaves a request and does not
    // destroy the session under this loop.
    if (event.kind != FollowEvent::Kind::None && on_event) on_event(event);
    switch (event.kind) {
      case FollowEvent::Kind::None: continue;
      case FollowEvent::Kind::Added: status_ = follow_status(session_->follower()); break;
      default: status_ = event.text; break;
    }
    changed = true;
  }
  ticking_ = false;
  if (stop_asked_) {  // while it waited
    left_box_ = end();
    return true;
  }
  const bool waited = status_ != before;  // told in the status line while it waited
  // No event replaced the waiting text, so the earlier status comes back; true is still returned,
  // since the window drew the waiting text and must draw again.
  if (!changed && waited) status_ = before;
  return changed || waited;
}

std::optional<Message> WindowFollowing::stop() {
  if (ticking_) {
    stop_asked_ = true;  // the wait gives up; the tick ends following
    return std::nullopt;
  }
  return end();
}

std::optional<Message> WindowFollowing::end() {
  std::optional<Message> box;
  if (session_ != nullptr) {
    // Set before finish(), because the session's stop callback reads it during that last run. It
    // is cleared again below, or the next start would be told to stop at once.
    stop_asked_ = true;  // the last run gives up a wait for another writer's lock
    const bool ticking = std::exchange(ticking_, true);  // a tick from the events meanwhile does nothing
    (void)session_->finish();
    ticking_ = ticking;
    // Asked after finish(), which may still write some, and before the session that holds the
    // count is dropped.
    if (const std::uint64_t left = session_->not_written(); left > 0)
      box = Message{not_written_text(left), kErrorCaption, true, {}};
  }
  session_.reset();
  status_.clear();
  stop_asked_ = false;
  return box;
}

}  // namespace front
