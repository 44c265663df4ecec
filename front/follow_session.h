// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_FOLLOW_SESSION_H
#define TORVANE_FRONT_FOLLOW_SESSION_H

// One session of following, the same for adif2lxt and both windows: the
// follower, the socket of WSJT-X's datagrams (taken by a thread of its own
// the moment they come), the first run, and every step after; each gives
// events that the programs only print or draw.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/os_network.h"
#include "engine/os_waiting.h"
#include "engine/wsjtx_message.h"
#include "front/follow.h"

namespace front {

/// The datagrams of a socket, received in a thread of its own as they come,
/// so that a burst waits in memory, not in the system's buffer (which drops
/// what it has no room for): the messages of QSOs kept in order (at most
/// kMostWaiting, and kMostWaitingBytes of text), the rest counted.
class DatagramReceiver {
 public:
  /// `wakeup`, when given, is notified whenever something was received.
  DatagramReceiver(engine::platform::DatagramSocket socket, engine::platform::Wakeup* wakeup);
  ~DatagramReceiver();
  DatagramReceiver(const DatagramReceiver&) = delete;
  DatagramReceiver& operator=(const DatagramReceiver&) = delete;

  struct Taken {
    std::vector<engine::WsjtxMessage> qsos;
    std::uint64_t malformed = 0, not_kept = 0;
  };
  /// What was received since the last call: `most` QSOs at most.
  Taken take(std::size_t most);
  /// Whether more QSOs wait than the last take() took.
  bool more() const;

 private:
  void receive();

  engine::platform::DatagramSocket socket_;
  engine::platform::Wakeup* wakeup_;
  mutable std::mutex mutex_;
  std::deque<engine::WsjtxMessage> qsos_;
  std::size_t bytes_ = 0;
  std::uint64_t malformed_ = 0, not_kept_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

/// How many datagrams' QSOs one step takes at most, between two looks at
/// the stop and the file.
inline constexpr std::size_t kDatagramBatch = 2000;

class FollowSession {
 public:
  /// `options.append` is implied; `options.stop` as Follower's; the sources
  /// into their logs as Follower's.
  FollowSession(std::vector<std::string> sources, engine::Options options);
  FollowSession(std::string source, engine::Options options);

  /// Listens for WSJT-X's datagrams as `udp` says, `wakeup` notified when
  /// they come (none: the windows take them at each step). Returns the
  /// failure in words (empty: listening, or a group joined nowhere, told by
  /// `note`).
  std::string listen(const UdpListening& udp, engine::platform::Wakeup* wakeup, std::string& note);
  /// The first runs (through `display`): as Follower::first, one event a
  /// source.
  std::vector<FollowEvent> first(engine::ProgressDisplay& display, FollowClock::time_point now);
  /// One step: the datagrams received since (kDatagramBatch at most) written
  /// in one run, then a look at every source; at most once a minute, a note of
  /// the datagrams ignored. The events to tell, in order.
  std::vector<FollowEvent> step(FollowClock::time_point now);
  /// How long to wait before the next step: 0 when datagrams wait.
  int wait_milliseconds(FollowClock::time_point now) const;
  /// Ends it: the datagrams' QSOs received and not written yet written in
  /// one last run, and the last words (the datagrams ignored, the QSOs not
  /// written).
  std::vector<FollowEvent> finish();
  /// The QSOs of datagrams that did not reach the log (at the end: a failure).
  std::uint64_t not_written() const;

  const Follower& follower() const { return follower_; }
  /// What the runs after the first tell of a wait for another writer's lock.
  QuietDisplay& quiet() { return follower_.quiet(); }

 private:
  Follower follower_;
  std::unique_ptr<DatagramReceiver> receiver_;
  std::uint64_t ignored_told_ = 0;
  FollowClock::time_point ignored_at_{};
};

}  // namespace front

#endif  // TORVANE_FRONT_FOLLOW_SESSION_H
