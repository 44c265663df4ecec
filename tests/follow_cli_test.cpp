// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// adif2lxt --follow as the operator runs it beside the logging program: a
// QSO written to the source reaches the log, a signal ends it between two
// changes, and another writer of the same log loses nothing.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::run_adif2lxt;
using test_support::size_of;
using test_support::Started;
using test_support::TempDir;
using test_support::write_file;

std::string record(int number, int day = 1) {
  std::string call = "SP";  // appended to: GCC 12 warns, wrongly, of a literal + std::string
  call += std::to_string(number) + "AB";
  return "<call:" + std::to_string(call.size()) + ">" + call + " <mode:3>FT8 <qso_date:8>202412" +
         (day < 10 ? "0" : "") + std::to_string(day) + " <time_on:4>1200 <band:3>20m <eor>\r\n";
}

// Adds `text` to the file at `path` in one write, as WSJT-X adds a record.
void add(const std::string& path, const std::string& text) {
#ifdef _WIN32
  test_support::append_file(path, text);
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
#endif
}

// Waits until `done()` holds, at most `seconds`.
template <typename Done>
bool within(double seconds, Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string many(int from, int to, int day = 1) {
  std::string text;
  for (int i = from; i < to; ++i) text += record(i, day);
  return text;
}

#ifdef _WIN32
// Under Windows: each QSO reaches the log; a follower ended by the system in
// the middle of a change leaves the log whole, and the next run removes
// what it left.
TEST(FollowCliTest, EachQsoWrittenReachesTheLogAndAnEndedFollowerLeavesItWhole) {
  for (const int delay : {0, 20}) {
    SCOPED_TRACE(delay);
    TempDir dir;
    const std::string source = dir.file("wsjtx_log.adi");
    write_file(source, "WSJT-X ADIF Export<eoh>\r\n" + many(0, 20000));
    Started follower({"-f", "wsjtx_log.adi"}, dir.path());
    ASSERT_TRUE(within(60, [&] { return follower.out().find("20000 QSO(s)") != std::string::npos; }))
        << follower.out();
    for (int i = 0; i < 3; ++i) {
      add(source, record(30000 + i));
      EXPECT_TRUE(within(5, [&] { return size_of(dir.file("wsjtx_log.lxt")) == (20001u + i) * 90; }))
          << "QSO " << i << " not in the log within 5 s";
    }
    const std::string before = read_file(dir.file("wsjtx_log.lxt"));
    add(source, many(40000, 45000, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    follower.kill();
    follower.wait();
    const std::string log = read_file(dir.file("wsjtx_log.lxt"));
    EXPECT_EQ(log.substr(0, before.size()), before);
    EXPECT_EQ(log.size() % 90, 0u);
    for (std::size_t at = before.size(), i = 40000; at + 90 <= log.size(); at += 90, ++i)
      ASSERT_EQ(log.compare(at + 24, 9, "SP" + std::to_string(i) + "AB"), 0) << log.substr(at, 90);
    EXPECT_EQ(run_adif2lxt({"-q", "-a", "wsjtx_log.adi"}, dir.path()).status, 0);
    EXPECT_EQ(read_file(dir.file("wsjtx_log.lxt")).size(), before.size() + 5000u * 90);
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"wsjtx_log.adi", "wsjtx_log.lxt"}));
  }
}
#else
TEST(FollowCliTest, EachQsoWrittenReachesTheLogAndASignalEndsItBetweenChanges) {
  for (const int delay : {0, 3, 10, 30})
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(signal) + " " + std::to_string(delay) + " ms after a change");
    TempDir dir;
    const std::string source = dir.file("wsjtx_log.adi");
    write_file(source, "WSJT-X ADIF Export<eoh>\r\n" + many(0, 20000));
    Started follower({"-f", "wsjtx_log.adi"}, dir.path());
    ASSERT_TRUE(within(30, [&] { return follower.out().find("20000 QSO(s)") != std::string::npos; }))
        << follower.out();
    for (int i = 0; i < 5; ++i) {
      add(source, record(30000 + i));
      EXPECT_TRUE(within(2.5, [&] { return size_of(dir.file("wsjtx_log.lxt")) == (20001u + i) * 90; }))
          << "QSO " << i << " not in the log within 2.5 s";
    }
    // A big change, and the signal while it is written.
    const std::string before = read_file(dir.file("wsjtx_log.lxt"));
    add(source, many(40000, 45000, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    follower.signal(signal);
    const test_support::CommandResult ended = follower.wait();
    EXPECT_EQ(ended.status, 0) << ended.err;
    // Whole: the lines before, then the first of the new records' lines, in
    // order (a change may have seen the big write in part, up to a record's end).
    const std::string log = read_file(dir.file("wsjtx_log.lxt"));
    EXPECT_EQ(log.substr(0, before.size()), before);
    EXPECT_EQ(log.size() % 90, 0u);
    for (std::size_t at = before.size(), i = 40000; at + 90 <= log.size(); at += 90, ++i)
      ASSERT_EQ(log.compare(at + 24, 9, "SP" + std::to_string(i) + "AB"), 0) << log.substr(at, 90);
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"wsjtx_log.adi", "wsjtx_log.lxt"}));
    EXPECT_TRUE(ended.out.starts_with("Śledzę plik \"wsjtx_log.adi\"; log wsjtx_log.lxt. Ctrl+C kończy.\n"));
    EXPECT_NE(ended.out.find(" 1 QSO(s) dopisanych do pliku wsjtx_log.lxt\n"), std::string::npos) << ended.out;
  }
}
#endif

#ifndef _WIN32
// Another program holds the log's lock (flock) when a QSO comes: the
// follower says once that it waits, and a signal ends it at once, the log
// as it was, long before the holder lets go.
TEST(FollowCliTest, ASignalEndsItWhileAnotherProgramHoldsTheLock) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    TempDir dir;
    const std::string source = dir.file("w.adi");
    write_file(source, many(0, 10));
    Started follower({"-f", "w.adi"}, dir.path());
    ASSERT_TRUE(within(30, [&] { return follower.out().find("10 QSO(s)") != std::string::npos; }))
        << follower.out();
    const std::string before = read_file(dir.file("w.lxt"));
    const int held = ::open(dir.file(".w.lxt.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    add(source, record(100));
    const std::string waiting = "Czekam, aż inny program skończy zapisywać plik \"w.lxt\"…\n";
    EXPECT_TRUE(within(20, [&] { return follower.err().find(waiting) != std::string::npos; })) << follower.err();
    follower.signal(signal);
    const test_support::CommandResult ended = follower.wait(10);  // the holder would hold it for ever
    ::close(held);
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(read_file(dir.file("w.lxt")), before);
    const std::size_t told = ended.err.find(waiting);
    EXPECT_NE(told, std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find(waiting, told + 1), std::string::npos) << "told more than once: " << ended.err;
    EXPECT_EQ(ended.out.find("Zatrzymano"), std::string::npos) << ended.out;
  }
}
#endif

// The follower and an append of another source onto the same log at once,
// round after round: every QSO of both in the log, none twice.
TEST(FollowCliTest, AFollowerAndAnAppendOntoOneLogLoseNothing) {
  TempDir dir;
  const std::string source = dir.file("log.adi");
  write_file(source, many(0, 1000));
  write_file(dir.file("log.2.adi"), "");
  Started follower({"-f", "-q", "log.adi"}, dir.path());
  ASSERT_TRUE(within(30, [&] { return follower.out().find("1000 QSO(s)") != std::string::npos; }));
  constexpr int kRounds = 50;
  std::string others;
  for (int round = 0; round < kRounds; ++round) {
    others += record(round, 3);
    write_file(dir.file("log.2.adi"), others);
    std::thread theirs([&] { EXPECT_EQ(run_adif2lxt({"-q", "-a", "log.2.adi"}, dir.path()).status, 0); });
    add(source, record(round, 2));
    theirs.join();
  }
  const std::size_t all = (1000u + 2 * kRounds) * 90;
  EXPECT_TRUE(within(10, [&] { return size_of(dir.file("log.lxt")) >= all; }));
  follower.kill();
  follower.wait();
  const std::string log = read_file(dir.file("log.lxt"));
  EXPECT_EQ(log.size(), all);
  std::set<std::string> lines;
  for (std::size_t at = 0; at + 90 <= log.size(); at += 90) lines.insert(log.substr(at, 90));
  EXPECT_EQ(lines.size(), log.size() / 90);
}

// adif2lxt --udp: a datagram's QSO reaches the log beside the file's; a port
// that another program holds is told, and nothing starts.
TEST(FollowCliTest, ADatagramReachesTheLogAndAHeldPortIsTold) {
  TempDir dir;
  write_file(dir.file("wsjtx_log.adi"), many(0, 3));
  const std::uint16_t port = test_support::free_udp_port();
  const std::string address = "--udp=127.0.0.1:" + std::to_string(port);
  Started follower({"-q", address, "wsjtx_log.adi"}, dir.path());
  ASSERT_TRUE(within(30, [&] { return follower.out().find("3 QSO(s)") != std::string::npos; })) << follower.out();
  const auto held = run_adif2lxt({address, "inny.adi"}, dir.path());
  EXPECT_EQ(held.status, 1);
  EXPECT_NE(held.err.find("Błąd: Adres UDP 127.0.0.1:" + std::to_string(port) + " zajmuje już inny program."),
            std::string::npos)
      << held.err;
  test_support::send_datagram(port, test_support::Datagram::logged_adif("<EOH>\n" + record(777, 5)));
  EXPECT_TRUE(within(5, [&] { return size_of(dir.file("wsjtx_log.lxt")) == 4u * 90; }));
  EXPECT_TRUE(within(5, [&] { return follower.out().find("(od WSJT-X przez UDP)") != std::string::npos; }))
      << follower.out();
  follower.kill();
  follower.wait();
  EXPECT_EQ(run_adif2lxt({"--udp=1.2.3:2237", "x.adi"}, dir.path()).status, 2);
  // --udp-lan with an address that is no group's changes nothing, and says so.
  Started lan({"-q", address, "--udp-lan", "wsjtx_log.adi"}, dir.path());
  ASSERT_TRUE(within(30, [&] { return lan.out().find("QSO") != std::string::npos; })) << lan.out();
  lan.kill();
  const test_support::CommandResult told = lan.wait();
  EXPECT_NE(told.err.find("Uwaga: --udp-lan dotyczy grupy multicast"), std::string::npos) << told.err;
}

// The QSO of a Logged ADIF, its call SP<number>UDP.
test_support::Datagram logged(int number) {
  std::string call = "SP";
  call += std::to_string(number) + "UDP";
  return test_support::Datagram::logged_adif("<EOH>\n<call:" + std::to_string(call.size()) + ">" + call +
                                             " <mode:3>FT8 <qso_date:8>20241204 <time_on:4>1200 <band:3>20m <eor>");
}

// Datagrams' QSOs are kept until they are in the log: while the log cannot
// be written (then tried again with the file's retries), in a burst the
// system's buffer could not hold, among many datagrams that are none of
// WSJT-X's; a steady stream leaves a stop answered.
TEST(FollowCliTest, EveryDatagramsQsoReachesTheLog) {
  const struct {
    const char* name;
    int valid;  // QSOs sent
    std::function<void(std::uint16_t port, TempDir& dir)> send;
  } cases[] = {
      {"the log unwritable while they come", 2,
       [](std::uint16_t port, TempDir& dir) {
         std::filesystem::rename(test_support::native(dir.file("wsjtx_log.lxt")),
                                 test_support::native(dir.file("kept.lxt")));
         test_support::make_directory(dir.file("wsjtx_log.lxt"));  // no log can be written there
         test_support::send_datagram(port, logged(0));
         test_support::send_datagram(port, logged(1));
         std::this_thread::sleep_for(std::chrono::milliseconds(500));
         std::filesystem::remove(test_support::native(dir.file("wsjtx_log.lxt")));
         std::filesystem::rename(test_support::native(dir.file("kept.lxt")),
                                 test_support::native(dir.file("wsjtx_log.lxt")));
       }},
      {"a burst of 1,000 at once", 1000,
       [](std::uint16_t port, TempDir&) {
         std::vector<test_support::Datagram> burst;
         for (int i = 0; i < 1000; ++i) burst.push_back(logged(i));
         test_support::send_datagrams(port, burst);
       }},
      {"200 among 50,000 that are no messages", 200,
       [](std::uint16_t port, TempDir&) {
         std::vector<test_support::Datagram> mixed;
         std::mt19937 random(38);
         for (int i = 0, valid = 0; i < 50200; ++i) {
           if (valid < 200 && i % 251 == 7) {
             mixed.push_back(logged(valid++));
             continue;
           }
           test_support::Datagram junk;
           junk.bytes.resize(20 + random() % 200);
           for (unsigned char& b : junk.bytes) b = static_cast<unsigned char>(random());
           mixed.push_back(std::move(junk));
         }
#ifdef _WIN32
         // Under Wine the system's buffer is Linux's, capped, and Wine's own way to a socket slower than its
         // sender's: there the sender pauses now and then (on the loopback of Linux it never does).
         // (Every thousand, then every 250, were too few on a loaded machine: 197 of 200 once.)
         for (std::size_t at = 0; at < mixed.size(); at += 50) {
           test_support::send_datagrams(
               port, std::vector<test_support::Datagram>(mixed.begin() + static_cast<std::ptrdiff_t>(at),
                                                          mixed.begin() + static_cast<std::ptrdiff_t>(
                                                                              std::min(at + 50, mixed.size()))));
           std::this_thread::sleep_for(std::chrono::milliseconds(5));
         }
#else
         test_support::send_datagrams(port, mixed);
#endif
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file("wsjtx_log.adi"), many(0, 3));
    const std::uint16_t port = test_support::free_udp_port();
    Started follower({"-q", "--udp=127.0.0.1:" + std::to_string(port), "wsjtx_log.adi"}, dir.path());
    ASSERT_TRUE(within(30, [&] { return follower.out().find("3 QSO(s)") != std::string::npos; })) << follower.out();
    c.send(port, dir);
    const std::size_t all = (3u + c.valid) * 90;
    EXPECT_TRUE(within(20, [&] { return size_of(dir.file("wsjtx_log.lxt")) == all; }))
        << size_of(dir.file("wsjtx_log.lxt")) / 90 - 3 << " of " << c.valid;
#ifndef _WIN32
    follower.signal(SIGTERM);
#else
    follower.kill();
#endif
    const test_support::CommandResult ended = follower.wait();
#ifndef _WIN32
    EXPECT_EQ(ended.status, 0) << ended.err;
#endif
    const std::string log = read_file(dir.file("wsjtx_log.lxt"));
    std::set<std::string> calls;
    for (std::size_t at = 3 * 90; at + 90 <= log.size(); at += 90) calls.insert(log.substr(at + 24, 11));
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(c.valid));  // each once
  }
}

#ifndef _WIN32
// A stream of datagrams that never stops leaves the file looked at and a
// stop answered; the QSOs received go in, or are told as not written.
TEST(FollowCliTest, AStreamOfDatagramsLeavesAStopAnswered) {
  TempDir dir;
  write_file(dir.file("wsjtx_log.adi"), many(0, 3));
  const std::uint16_t port = test_support::free_udp_port();
  Started follower({"-q", "--udp=127.0.0.1:" + std::to_string(port), "wsjtx_log.adi"}, dir.path());
  ASSERT_TRUE(within(30, [&] { return follower.out().find("3 QSO(s)") != std::string::npos; })) << follower.out();
  std::atomic<bool> sending{true};
  std::thread stream([&] {
    for (int i = 0; sending; ++i) test_support::send_datagram(port, logged(i % 5000));
  });
  std::this_thread::sleep_for(std::chrono::seconds(1));
  add(dir.file("wsjtx_log.adi"), record(9000, 5));  // the file is looked at meanwhile
  EXPECT_TRUE(within(10, [&] { return read_file(dir.file("wsjtx_log.lxt")).find("SP9000AB") != std::string::npos; }));
  follower.signal(SIGTERM);
  const test_support::CommandResult result = follower.wait(5);  // then killed
  sending = false;
  stream.join();
  EXPECT_NE(result.status, 128 + SIGKILL) << "SIGTERM not answered within 5 s while datagrams came";
  if (result.status != 0) {
    EXPECT_NE(result.err.find("Nie zapisano do logu"), std::string::npos) << result.err;
  }
  const std::string log = read_file(dir.file("wsjtx_log.lxt"));
  EXPECT_EQ(log.size() % 90, 0u);
}
#endif

#ifndef _WIN32
// Two followers listening to one multicast group both get every QSO; inside
// a network namespace of the test's own (its loopback up, multicast on,
// 224.0.0.0/4 routed to it): no datagram leaves the machine.
TEST(FollowCliTest, TwoListenersOfOneGroupBothGetTheQso) {
  TempDir dir;
  test_support::make_directory(dir.file("a"));
  test_support::make_directory(dir.file("b"));
  const test_support::Datagram datagram = test_support::Datagram::logged_adif("<EOH>\n" + record(888, 7));
  write_file(dir.file("datagram"), std::string(datagram.bytes.begin(), datagram.bytes.end()));
  const std::string script =
      "cd '" + dir.path() + "' && ip link set lo up && ip link set lo multicast on && "
      "ip route add 224.0.0.0/4 dev lo && "
      "for side in a b; do '" ADIF2LXT_PATH "' -q --udp=239.255.0.1:2237 \\$side/wsjtx_log.adi > \\$side.out 2>&1 & "
      "done; "
      "sleep 1; cat datagram > /dev/udp/239.255.0.1/2237; sleep 1; kill %1 %2; wait";
  // (Inside the outer shell's double quotes: the inner one's "$" written "\$".)
  const int status = std::system(("unshare -n bash -c \"" + script + "\" 2> '" + dir.file("unshare.err") + "'").c_str());
  if (status != 0 && read_file(dir.file("a/wsjtx_log.lxt")) == "<missing>") {
    const std::string why = "no network namespace of the test's own could be made (unshare -n needs root)";
    if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") FAIL() << why;
    GTEST_SKIP() << why;
  }
  for (const char* side : {"a", "b"}) {
    SCOPED_TRACE(side);
    const std::string log = read_file(dir.file(std::string(side) + "/wsjtx_log.lxt"));
    EXPECT_EQ(log.size(), 90u) << read_file(dir.file(std::string(side) + ".out"));
    EXPECT_EQ(log.compare(24, 5, "SP888"), 0) << log;
  }
}
#endif

#ifndef _WIN32
// A path that is no file to follow (a folder, a device) ends it at the start
// as a plain run tells it.
TEST(FollowCliTest, APathThatIsNoFileEndsItAtTheStart) {
  TempDir dir;
  test_support::make_directory(dir.file("folder.adi"));
  for (const std::string& path : {dir.file("folder.adi"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    const auto result = run_adif2lxt({"-f", path}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Błąd: Plik \"" + path + "\" nie został znaleziony!"), std::string::npos) << result.err;
  }
}
#endif

// What ends following at the start: a usage error, an earlier log refused.
// The refusal told once, though every source would meet it.
TEST(FollowCliTest, ARefusedLogEndsItAtTheStart) {
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
  };
  const Case cases[] = {
      {{"--follow", "moj.adi"}, "Plik \"moj.lxt\" nie wygląda na log"},
      {{"--follow", "moj.adi", "b.adi", "-o", "moj.lxt"}, "Plik \"moj.lxt\" nie wygląda na log"},
      {{"--follow", "b.adi", "moj.adi", "-o", "b.adi"}, "Plik \"b.adi\" jest zarazem plikiem logu \"b.adi\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    TempDir dir;
    write_file(dir.file("moj.adi"), record(1));
    write_file(dir.file("b.adi"), record(2));
    write_file(dir.file("moj.lxt"), "a note, no log\r\n");
    const auto result = run_adif2lxt(c.arguments, dir.path());
    EXPECT_EQ(result.status, 1);
    const std::size_t at = result.err.find("Błąd: " + c.told);
    EXPECT_NE(at, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Błąd:", at + 1), std::string::npos) << result.err;
    EXPECT_EQ(read_file(dir.file("moj.lxt")), "a note, no log\r\n");
    EXPECT_EQ(read_file(dir.file("b.adi")), record(2));
  }
}

// --log: the followed source's QSOs go into the log given, in another folder,
// and nothing is written beside the source.
TEST(FollowCliTest, TheLogGivenIsFollowedInto) {
  TempDir dir;
  test_support::make_directory(dir.file("logi"));
  write_file(dir.file("wsjtx_log.adi"), "WSJT-X ADIF Export<eoh>\r\n" + many(0, 3));
  Started follower({"-f", "-o", "logi/moj.lxt", "wsjtx_log.adi"}, dir.path());
  ASSERT_TRUE(within(30, [&] { return size_of(dir.file("logi/moj.lxt")) == 3u * 90; })) << follower.out();
  add(dir.file("wsjtx_log.adi"), record(10));
  EXPECT_TRUE(within(30, [&] { return size_of(dir.file("logi/moj.lxt")) == 4u * 90; })) << follower.out();
  follower.kill();
  follower.wait();
  EXPECT_TRUE(follower.out().starts_with("Śledzę plik \"wsjtx_log.adi\"; log logi/moj.lxt. Ctrl+C kończy.\n"))
      << follower.out();
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"logi", "wsjtx_log.adi"}));
}

// Two programs' logs followed into one log, added to in turns, one removed
// and made again: after every change the log is what a fresh appending of
// both (adif2lxt -a -o, as they then stand, in their order) makes of a log
// built the same way; a QSO in both once.
TEST(FollowCliTest, TwoSourcesIntoOneLogAreAsAppendingBoth) {
  TempDir dir;
  test_support::make_directory(dir.file("WSJT-X"));
  test_support::make_directory(dir.file("JTDX"));
  const std::string w = dir.file("WSJT-X/wsjtx_log.adi"), j = dir.file("JTDX/wsjtx_log.adi");
  const std::string header = "WSJT-X ADIF Export<eoh>\r\n";
  write_file(w, header + many(0, 3) + record(500));
  write_file(j, header + many(10, 12) + record(500));
  const std::vector<std::string> both{"-q", "-a", "-o", "ref.lxt", "WSJT-X/wsjtx_log.adi", "JTDX/wsjtx_log.adi"};
  Started follower({"-f", "-o", "moj.lxt", "WSJT-X/wsjtx_log.adi", "JTDX/wsjtx_log.adi"}, dir.path());
  ASSERT_EQ(run_adif2lxt(both, dir.path()).status, 0);
  ASSERT_TRUE(within(30, [&] { return read_file(dir.file("moj.lxt")) == read_file(dir.file("ref.lxt")); }))
      << follower.out();
  EXPECT_EQ(size_of(dir.file("moj.lxt")), 6u * 90);
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"WSJT-X adds one", [&] { add(w, record(20)); }},
      {"JTDX adds two", [&] { add(j, record(21) + record(22)); }},
      {"JTDX adds one WSJT-X has", [&] { add(j, record(20)); }},
      {"WSJT-X's file removed", [&] { std::filesystem::remove(test_support::native(w)); }},
      {"JTDX adds one while it is gone", [&] { add(j, record(23)); }},
      {"WSJT-X's file made again", [&] { write_file(w, header + record(24)); }},
      {"WSJT-X adds one", [&] { add(w, record(25)); }},
      {"JTDX adds one", [&] { add(j, record(26)); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    c.change();
    std::vector<std::string> there = both;
    if (!std::filesystem::exists(test_support::native(w))) there.erase(there.begin() + 4);
    ASSERT_EQ(run_adif2lxt(there, dir.path()).status, 0);
    EXPECT_TRUE(within(10, [&] { return read_file(dir.file("moj.lxt")) == read_file(dir.file("ref.lxt")); }))
        << read_file(dir.file("moj.lxt")).size() / 90 << " lines, wanted " << size_of(dir.file("ref.lxt")) / 90;
  }
  follower.kill();
  const test_support::CommandResult ended = follower.wait();
  EXPECT_TRUE(ended.out.starts_with(
      "Śledzę pliki \"WSJT-X/wsjtx_log.adi\", \"JTDX/wsjtx_log.adi\"; log moj.lxt. Ctrl+C kończy.\n"))
      << ended.out;
  EXPECT_NE(ended.out.find(" 2 QSO(s) dopisanych do pliku moj.lxt (z pliku \"JTDX/wsjtx_log.adi\")\n"),
            std::string::npos)
      << ended.out;
  EXPECT_NE(ended.out.find("Czekam na plik \"WSJT-X/wsjtx_log.adi\": jeszcze nie istnieje.\n"), std::string::npos)
      << ended.out;
}

// --udp beside two sources: one socket; the same QSO by two instances (each
// its own id) and by a file goes in once; each summary names its sender.
TEST(FollowCliTest, TheSameQsoByTwoInstancesAndAFileGoesInOnce) {
  TempDir dir;
  write_file(dir.file("a.adi"), many(0, 2));
  write_file(dir.file("b.adi"), many(10, 12));
  const std::uint16_t port = test_support::free_udp_port();
  Started follower({"-q", "--udp=127.0.0.1:" + std::to_string(port), "-o", "moj.lxt", "a.adi", "b.adi"},
                   dir.path());
  ASSERT_TRUE(within(30, [&] { return size_of(dir.file("moj.lxt")) == 4u * 90; })) << follower.out();
  const std::string qso = "<EOH>\n" + record(700, 5);
  test_support::send_datagram(port, test_support::Datagram::logged_adif(qso, "WSJT-X - IC7300"));
  EXPECT_TRUE(within(10, [&] { return size_of(dir.file("moj.lxt")) == 5u * 90; })) << follower.out();
  test_support::send_datagram(port, test_support::Datagram::logged_adif(qso, "JTDX"));
  add(dir.file("b.adi"), record(700, 5));
  // A QSO of JTDX's after them: once it is in, they were taken too.
  test_support::send_datagram(port, test_support::Datagram::logged_adif("<EOH>\n" + record(701, 5), "JTDX"));
  EXPECT_TRUE(within(10, [&] { return follower.out().find("od JTDX przez UDP)\n") != std::string::npos; }))
      << follower.out();
  add(dir.file("a.adi"), record(702, 5));
  const auto twice = [&](const std::string& text) {  // told twice: at the start and since
    const std::string out = follower.out();
    return out.find(text) != out.rfind(text);
  };
  EXPECT_TRUE(within(10, [&] { return twice("(z pliku \"a.adi\")\n"); })) << follower.out();
  follower.kill();
  const test_support::CommandResult ended = follower.wait();
  EXPECT_EQ(size_of(dir.file("moj.lxt")), 7u * 90);
  EXPECT_NE(ended.out.find(" 1 QSO(s) dopisanych do pliku moj.lxt (od WSJT-X - IC7300 przez UDP)\n"),
            std::string::npos)
      << ended.out;
}

// Several sources without --log: each into the log beside it, sources whose
// logs have one name into that one.
TEST(FollowCliTest, SourcesWithoutALogGoEachIntoItsOwn) {
  TempDir dir;
  test_support::make_directory(dir.file("b"));
  write_file(dir.file("log.adi"), many(0, 2));
  write_file(dir.file("log.2.adi"), many(1, 4));
  write_file(dir.file("b/inny.adi"), many(10, 11));
  Started follower({"-f", "log.adi", "log.2.adi", "b/inny.adi"}, dir.path());
  ASSERT_TRUE(within(30, [&] {
    return size_of(dir.file("log.lxt")) == 4u * 90 && size_of(dir.file("b/inny.lxt")) == 90u;
  })) << follower.out();
  add(dir.file("b/inny.adi"), record(30));
  add(dir.file("log.2.adi"), record(31));
  EXPECT_TRUE(within(10, [&] {
    return size_of(dir.file("log.lxt")) == 5u * 90 && size_of(dir.file("b/inny.lxt")) == 2u * 90;
  })) << follower.out();
  follower.kill();
  const test_support::CommandResult ended = follower.wait();
  EXPECT_TRUE(ended.out.starts_with(
      "Śledzę pliki \"log.adi\", \"log.2.adi\", \"b/inny.adi\"; logi log.lxt, b/inny.lxt. Ctrl+C kończy.\n"))
      << ended.out;
}

}  // namespace
