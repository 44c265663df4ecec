// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_follow.h"

#include "front/texts.h"
#include "front/window_request.h"

namespace front {

ControlStates control_states(const std::string& edit1, bool append_ticked, bool follow_ticked, bool following) {
  ControlStates states;
  const bool appends = appends_apply(edit1);
  states.edit1 = states.choose = states.since = states.takes_input = !following;
  states.follow_enabled = !following && appends;
  states.append_enabled = !following && appends && !follow_ticked;
  states.append_checked = append_ticked || (follow_ticked && appends);
  states.start_caption = following ? kStopCaption : kStartCaption;
  return states;
}

std::optional<Message> WindowFollowing::start(const std::string& edit1, const std::string& since,
                                              engine::ProgressDisplay& display) {
  stop();
  const WindowRequest request = window_request(true, since);
  if (request.refusal) return request.refusal;
  if (edit1.empty()) return outcome_message(engine::convert(edit1, display, engine::Direction::ToLxt, request.options));
  auto follower = std::make_unique<Follower>(edit1, request.options);
  const FollowEvent first = follower->first(display, FollowClock::now());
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
  follower_ = std::move(follower);
  return box;
}

bool WindowFollowing::tick() {
  if (follower_ == nullptr) return false;
  const FollowEvent event = follower_->look(FollowClock::now());
  switch (event.kind) {
    case FollowEvent::Kind::None: return false;
    case FollowEvent::Kind::Added: status_ = follow_status(*follower_); return true;
    default: status_ = event.text; return true;
  }
}

void WindowFollowing::stop() {
  follower_.reset();
  status_.clear();
}

}  // namespace front
