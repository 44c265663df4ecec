// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_follow.h"

#include <vector>

#include "front/converter_texts.h"
#include "front/failure.h"
#include "front/texts.h"
#include "front/window_request.h"

namespace front {

ControlStates control_states(const std::string& edit1, bool append_ticked, bool follow_ticked, bool following,
                             bool udp_ticked) {
  ControlStates states;
  const bool appends = appends_apply(edit1);
  states.edit1 = states.choose = states.since = states.takes_input = !following;
  states.follow_enabled = !following && appends;
  states.append_enabled = !following && appends && !follow_ticked;
  states.append_checked = append_ticked || (follow_ticked && appends);
  states.udp_enabled = states.follow_enabled && follow_ticked;
  states.address_enabled = states.udp_enabled && udp_ticked;
  states.start_caption = following ? kStopCaption : kStartCaption;
  return states;
}

std::optional<Message> WindowFollowing::start(const std::string& edit1, const std::string& since,
                                              engine::ProgressDisplay& display, bool udp, const std::string& address) {
  if (ticking_) return std::nullopt;  // a Start clicked while the last tick ends
  stop();
  WindowRequest request = window_request(true, since);
  if (request.refusal) return request.refusal;
  std::string udp_note;
  if (udp && !edit1.empty()) {
    const std::size_t first = address.find_first_not_of(" \t");
    const std::string given =
        first == std::string::npos ? kUdpDefault : address.substr(first, address.find_last_not_of(" \t") - first + 1);
    UdpListening listening{given, 0, 0, false};
    if (!read_udp_address(given, listening.address, listening.port))
      return Message{bad_udp_text(given), kErrorCaption, true, {}};
    auto socket = std::make_unique<engine::platform::DatagramSocket>();
    if (const std::string failure = listen_for_datagrams(*socket, listening, udp_note); !failure.empty())
      return Message{failure, kErrorCaption, true, {}};
    if (socket->open()) socket_ = std::move(socket);
  }
  if (edit1.empty()) return outcome_message(engine::convert(edit1, display, engine::Direction::ToLxt, request.options));
  request.options.stop = [this] { return stop_asked_; };
  auto follower = std::make_unique<Follower>(edit1, request.options);
  follower->quiet().waiting = [this](const std::string& path) { status_ = waiting_text(path); };
  follower->quiet().pause = [this] {
    if (while_waiting) while_waiting();
  };
  const FollowEvent first = follower->first(display, FollowClock::now());
  if (on_event) on_event(first);
  std::optional<Message> box;
  switch (first.kind) {
    case FollowEvent::Kind::Waiting:
      status_ = first.text;
      break;
    case FollowEvent::Kind::Failed:
      box = outcome_message(first.outcome);
      if (Follower::ends_following(first.outcome)) return box;
      status_ = first.text;
      break;
    default:
      box = outcome_message(first.outcome);
      status_ = follow_status(*follower);
      break;
  }
  if (!udp_note.empty()) {
    status_ += ' ';
    status_ += udp_note;
  }
  follower_ = std::move(follower);
  return box;
}

bool WindowFollowing::tick() {
  if (follower_ == nullptr || ticking_) return false;
  ticking_ = true;
  const std::string before = status_;
  bool changed = false;
  const auto told = [&](const FollowEvent& event) {
    if (event.kind != FollowEvent::Kind::None && on_event) on_event(event);
    switch (event.kind) {
      case FollowEvent::Kind::None: return;
      case FollowEvent::Kind::Added: status_ = follow_status(*follower_); break;
      default: status_ = event.text; break;
    }
    changed = true;
  };
  if (socket_ != nullptr) {
    std::vector<unsigned char> datagram(65536);
    for (std::int64_t size; (size = socket_->receive(datagram.data(), datagram.size())) >= 0;)
      told(follower_->take_datagram(datagram.data(), static_cast<std::size_t>(size)));
  }
  told(follower_->look(FollowClock::now()));
  ticking_ = false;
  if (stop_asked_) {  // while it waited
    end();
    return true;
  }
  const bool waited = status_ != before;  // told in the status line while it waited
  if (!changed && waited) status_ = before;
  return changed || waited;
}

void WindowFollowing::stop() {
  if (ticking_) {
    stop_asked_ = true;  // the wait gives up; the tick ends following
    return;
  }
  end();
}

void WindowFollowing::end() {
  follower_.reset();
  socket_.reset();
  status_.clear();
  stop_asked_ = false;
}

}  // namespace front
