// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The windows' following while another program holds the log's lock: the
// window's events go on, the status line says that it waits, and Zatrzymaj
// gives the wait up.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/log_lock.h"
#include "engine/platform.h"
#include "front/failure.h"
#include "front/window_follow.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::RecordingProgress;
using test_support::TempDir;
using test_support::write_file;

std::string record(const std::string& call) {
  return "<call:" + std::to_string(call.size()) + ">" + call + " <mode:3>FT8 <qso_date:8>20241201 <time_on:4>1200 " +
         "<band:3>20m <eor>\r\n";
}

TEST(WindowFollowingTest, ALookThatWaitsForAnotherWritersLockKeepsTheWindowGoing) {
  const struct {
    const char* name;
    bool stop;  // Zatrzymaj while it waits; else the other writer lets go
  } cases[] = {{"Zatrzymaj", true}, {"the other writer done", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string source = dir.file("w.adi"), log = dir.file("w.lxt");
    write_file(source, record("SP1AB"));
    front::WindowFollowing following;
    RecordingProgress display;
    ASSERT_TRUE(following.start(source, "", display).has_value());
    ASSERT_TRUE(following.following());
    const std::string status = following.status();
    const std::string before = read_file(log);
    std::optional<engine::LogLock> held;
    held.emplace(engine::platform::resolved_path(log), log, display);
    ASSERT_TRUE(held->held());
    test_support::append_file(source, record("SP2AB"));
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

}  // namespace
