// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The windows' following: what their controls are for each path and ticks,
// and following while another program holds the log's lock (the window's
// events go on, the status line says that it waits, and Zatrzymaj gives the
// wait up).
#include "front/window_follow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log_lock.h"
#include "engine/os_files.h"
#include "front/converter_texts.h"
#include "front/failure.h"
#include "front/texts.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::RecordingProgress;
using test_support::TempDir;
using test_support::write_file;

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

std::string record(const std::string& call) {
  return "<call:" + std::to_string(call.size()) + ">" + call + " <mode:3>FT8 <qso_date:8>20241201 <time_on:4>1200 " +
         "<band:3>20m <eor>\r\n";
}

TEST(WindowFollowingTest, ALookThatWaitsForAnotherWritersLockKeepsTheWindowGoing) {
  const struct {
    const char* name;
    bool stop;  // Zatrzymaj while it waits; else the other writer lets go
    bool datagram;  // a datagram's QSO comes while the lock is held
  } cases[] = {{"Zatrzymaj", true, false},
               {"the other writer done", false, false},
               {"Zatrzymaj with a datagram's QSO not written", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string source = dir.file("w.adi"), log = dir.file("w.lxt");
    write_file(source, record("SP1AB"));
    front::WindowFollowing following;
    RecordingProgress display;
    const std::uint16_t port = test_support::free_udp_port();
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(following.start({source}, {}, "", display, c.datagram, address).has_value());
    ASSERT_TRUE(following.following());
    const std::string status = following.status();
    const std::string before = read_file(log);
    std::optional<engine::LogLock> held;
    held.emplace(engine::platform::resolved_path(log), log, display);
    ASSERT_TRUE(held->held());
    test_support::append_file(source, record("SP2AB"));
    if (c.datagram) test_support::send_datagram(port, test_support::Datagram::logged_adif("<EOH>\n" + record("SP3AB")));
    int calls = 0;
    bool told = false, again = true;
    following.while_waiting = [&] {
      ++calls;
      again = again && !following.tick();  // a tick that comes meanwhile does nothing
      if (following.status() != front::waiting_text(log)) {
        if (calls < 2000) return;  // (a wait that is never told: ended after some 40 s)
      } else {
        told = true;
      }
      if (c.stop)
        following.stop();
      else
        held.reset();
    };
    EXPECT_TRUE(following.tick());
    EXPECT_TRUE(told) << "the status line never said that it waits";
    EXPECT_TRUE(again);
    if (c.stop) {
      EXPECT_FALSE(following.following());
      EXPECT_EQ(following.status(), "");
      EXPECT_EQ(read_file(log), before);
      // The QSO that could not be written is told as the tick ends.
      const std::optional<front::Message> left = following.left_box();
      EXPECT_EQ(left.has_value(), c.datagram);
      if (left) {
        EXPECT_EQ(left->text, front::not_written_text(1));
      }
    } else {
      EXPECT_TRUE(following.following());
      EXPECT_NE(following.status().find("Dopisane QSO: 2,"), std::string::npos) << following.status();
      EXPECT_EQ(read_file(log).size(), before.size() + 90);
    }
    held.reset();
    following.stop();
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"w.adi", "w.lxt"}));
  }
}

// Several sources into the log chosen: the first runs told in one box, a
// line each, each change of either reaching that log; UDP beside sources of
// several logs refused, no socket left open.
TEST(WindowFollowingTest, SeveralSourcesGoIntoTheLogChosen) {
  TempDir dir;
  test_support::make_directory(dir.file("a"));
  const std::string w = dir.file("a/wsjtx_log.adi"), j = dir.file("wsjtx_log.adi"), log = dir.file("moj.lxt");
  write_file(w, record("SP1AB"));
  write_file(j, record("SP2AB") + record("SP1AB"));
  RecordingProgress display;
  const std::uint16_t port = test_support::free_udp_port();
  const std::string address = "127.0.0.1:" + std::to_string(port);
  {
    front::WindowFollowing following;
    const std::optional<front::Message> refused = following.start({w, j}, {}, "", display, true, address);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->text, front::udp_one_log_text());
    EXPECT_TRUE(refused->error);
    EXPECT_FALSE(following.following());
  }
  front::WindowFollowing following;
  const std::optional<front::Message> box = following.start({w, j}, log, "", display, true, address);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, "1 QSO(s) dopisanych do pliku " + log + " (z pliku " + front::quoted(w) + ")\n" +
                           "1 QSO(s) dopisanych do pliku " + log + " (1 już w nim było, z pliku " + front::quoted(j) +
                           ")")
      << box->text;
  ASSERT_TRUE(following.following());
  EXPECT_EQ(read_file(log).size(), 2u * 90);
  test_support::append_file(w, record("SP3AB"));
  test_support::append_file(j, record("SP4AB"));
  EXPECT_TRUE(following.tick());
  EXPECT_EQ(read_file(log).size(), 4u * 90);
  EXPECT_EQ(following.status().rfind("Śledzę pliki a", 0), 0u) << following.status();
  following.stop();
}

}  // namespace
