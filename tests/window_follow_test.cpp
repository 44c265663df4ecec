// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_follow.h"

#include <gtest/gtest.h>

#include <string>

#include "front/texts.h"

namespace {

// What the main window's controls are for each path and ticks, and while
// following: each state as letters (E Edit1, W Wybierz, D Od dnia, A
// "Dopisz" enabled, a "Dopisz" ticked, F "Śledź plik", U "także z WSJT-X
// przez UDP", P its address, K Enter and a dropped file taken), then Start's
// caption.
TEST(ControlStatesTest, EachPathTickAndFollowingGiveTheirControls) {
  const struct {
    const char* edit1;
    bool append, follow, following, udp;
    const char* states;
  } cases[] = {
      {"", false, false, false, false, "EWDAFK &Start"},
      {"moj.adi", false, false, false, false, "EWDAFK &Start"},
      {"moj.adi", true, false, false, false, "EWDAaFK &Start"},
      {"moj.adi", false, true, false, false, "EWDaFUK &Start"},  // following implies appending
      {"moj.adi", false, true, false, true, "EWDaFUPK &Start"},
      {"moj.adi", false, false, false, true, "EWDAFK &Start"},  // UDP only with the file followed
      {"moj.adi", false, true, true, true, "a &Zatrzymaj"},      // while following
      {"moj.adi", true, false, true, false, "a &Zatrzymaj"},
      {"moj.lxt", false, false, false, false, "EWDK &Start"},     // a log converts back: nothing to append
      {"moj.LXT", true, true, false, true, "EWDaK &Start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit1) + (c.append ? " append" : "") + (c.follow ? " follow" : "") +
                 (c.following ? " following" : "") + (c.udp ? " udp" : ""));
    const front::ControlStates s = front::control_states(c.edit1, c.append, c.follow, c.following, c.udp);
    std::string states;
    for (const auto& [on, letter] : {std::pair{s.edit1, 'E'}, {s.choose, 'W'}, {s.since, 'D'}, {s.append_enabled, 'A'},
                                     {s.append_checked, 'a'}, {s.follow_enabled, 'F'}, {s.udp_enabled, 'U'},
                                     {s.address_enabled, 'P'}, {s.takes_input, 'K'}})
      if (on) states += letter;
    EXPECT_EQ(states + " " + s.start_caption, c.states);
  }
}

}  // namespace
