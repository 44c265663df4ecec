// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_WINDOW_FOLLOW_H
#define TORVANE_FRONT_WINDOW_FOLLOW_H

// The windows' "Śledź plik": what their controls show and allow, and the
// following itself, which each toolkit drives with a timer and only draws.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "front/follow.h"
#include "front/follow_session.h"
#include "front/outcome.h"

namespace front {

/// What the main window's controls are: enabled or not, and Start's caption.
struct ControlStates {
  bool edit1 = true, choose = true, since = true;  // Edit1, Wybierz, Od dnia
  bool append_enabled = true, append_checked = false;  // "Dopisz tylko nowe QSO"
  bool follow_enabled = true;                          // "Śledź plik"
  bool udp_enabled = false, address_enabled = false;  // "także z WSJT-X przez UDP" and its address
  const char* start_caption = nullptr;
  /// Enter in a box, and a file dropped onto the window, do something.
  bool takes_input = true;
};
/// The controls for the path in Edit1, the boxes' ticks, and whether a
/// source is followed. "Śledź plik" implies "Dopisz tylko nowe QSO": that box
/// ticked and greyed while it is ticked; both greyed for a log (.lxt).
ControlStates control_states(const std::string& edit1, bool append_ticked, bool follow_ticked, bool following,
                             bool udp_ticked = false);

/// How often the windows look at a followed source.
inline constexpr int kWindowLookMilliseconds = 1000;

class WindowFollowing {
 public:
  /// Start with "Śledź plik" ticked: the box that says why it cannot start,
  /// or the first run (its progress window through `display`) and the box of
  /// its outcome, after which following goes on unless that run ends it (the
  /// window shows the box with the timer going: following goes on while it
  /// is open). `sources` are followed into `log` (empty: each into the log
  /// beside it). With `udp`, WSJT-X's datagrams to `address` too
  /// ("ADRES:PORT"; empty: kUdpDefault), or the box that says why they
  /// cannot be listened for. A start refused leaves no socket open.
  std::optional<Message> start(const std::vector<std::string>& sources, const std::string& log,
                               const std::string& since, engine::ProgressDisplay& display, bool udp = false,
                               const std::string& address = {});
  /// The timer's tick: the datagrams received since, and a look at the
  /// source; true when the status changed. A tick that comes while one runs
  /// (from the events handled while it waits) does nothing.
  bool tick();
  /// Zatrzymaj, Koniec, the window closed: the box that tells the QSOs of
  /// datagrams that did not reach the log, if any (their last run does not
  /// wait for another writer's lock). Asked while a tick waits for another
  /// writer's lock, it gives the wait up (the log as it was), and following
  /// ends as that tick ends: that box is then left_box()'s.
  std::optional<Message> stop();
  /// The box of a following that ended as a tick ended (stop() asked while
  /// the tick waited), once.
  std::optional<Message> left_box() { return std::exchange(left_box_, std::nullopt); }
  bool following() const { return session_ != nullptr && !stop_asked_; }
  /// Called a few times a second while a tick waits for another writer's
  /// lock, the status line saying so from the first call on: the toolkit
  /// shows status() and handles its events there (the window stays drawn,
  /// Zatrzymaj can be clicked), so that the window never freezes.
  std::function<void()> while_waiting;
  /// The status line's text: empty when nothing is followed.
  const std::string& status() const { return status_; }
  /// Called with each event following tells, the first run's too (the tray
  /// takes them: front/tray.h).
  std::function<void(const FollowEvent&)> on_event;

 private:
  std::optional<Message> end();

  std::unique_ptr<FollowSession> session_;
  std::string status_;
  bool ticking_ = false, stop_asked_ = false;
  std::optional<Message> left_box_;
};

}  // namespace front

#endif  // TORVANE_FRONT_WINDOW_FOLLOW_H
