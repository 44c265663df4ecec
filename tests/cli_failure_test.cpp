// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// What a user meets when something goes wrong: the message, adif2lxt's exit
// status, and that nothing was lost (the source, an earlier log, the folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "engine/conversion.h"
#include "engine/io_error.h"
#include "tests/test_support.h"

namespace {

using test_support::read_file;
using test_support::RecordingProgress;
using test_support::run_adif2lxt;
using test_support::make_directory;
using test_support::TempDir;
using test_support::write_file;

// Two records, 64 bytes together. Each becomes a log line of 88 characters and CR LF, so a
// finished log of this source has 2 * 90 = 180 bytes, the size that tests below look for. Neither
// record has a date, hence -q where a test wants standard error empty.
const std::string kLog = "<CALL:5>Q1XYZ <BAND:3>20M <EOR>\r\n<CALL:4>Q2AB <MODE:2>CW <EOR>\r\n";
// Different from anything the converter writes for these sources, so finding these exact bytes
// afterwards shows that the log was not replaced.
const std::string kEarlierLog = "an earlier log\r\n";

// One way to fail: prepare sets up the fresh folder, then the converter runs there with argument
// as its only argument. The loop itself adds an earlier log where prepare made nothing under that
// name.
struct FailureCase {
  const char* name;
  std::function<void(const TempDir&)> prepare;
  std::string argument;
  std::string err;  // what standard error shows; "@" stands for the folder
};

// Works on its own copy of text and searches from the start after each replacement. The folder
// must therefore hold no "@" itself, or the loop would find it again without end.
std::string with_folder(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, folder);
  return text;
}

// Every case goes through the same steps: prepare a new folder, note its names and the log's
// bytes, run the converter, then compare. Expected are status 1, nothing on standard output, the
// exact message, and a folder and log that match what was noted before the run.
TEST(FailureTest, EachProblemIsToldAndNothingIsLost) {
#ifdef _WIN32
  const std::string device = "NUL";
#else
  // Reading this device never reaches an end, so the converter has to turn it down by its kind,
  // before it tries to read it whole.
  const std::string device = "/dev/zero";
#endif
  const FailureCase cases[] = {
      {"log's name taken by a folder",
       [](const TempDir& d) {
         write_file(d.file("moj.adi"), kLog);
         // The folder takes the very name the log would get from moj.adi.
         make_directory(d.file("moj.lxt"));
       },
       "moj.adi", "Błąd: Nie można zapisać pliku \"moj.lxt\": pod tą nazwą jest folder.\n"},
      {"source is its own log", [](const TempDir& d) { write_file(d.file("moj.lxt"), kLog); }, "moj.lxt",
       "Błąd: Plik \"moj.lxt\" jest zarazem plikiem logu \"moj.lxt\": zapis logu zniszczyłby dane źródłowe. Plik "
       "pozostał bez zmian; nadaj mu inną nazwę.\n"},
#ifndef _WIN32
      {"source links to its log",
       [](const TempDir& d) {
         // The data lies under the log's name and moj.adi is only a link to it. Comparing the two
         // names would find them different; the run must see that both lead to one file, or
         // writing the log would wipe out the source.
         write_file(d.file("moj.lxt"), kLog);
         ::symlink("moj.lxt", d.file("moj.adi").c_str());
       },
       "moj.adi",
       "Błąd: Plik \"moj.adi\" jest zarazem plikiem logu \"moj.lxt\": zapis logu zniszczyłby dane źródłowe. Plik "
       "pozostał bez zmian; nadaj mu inną nazwę.\n"},
      {"source is a pipe", [](const TempDir& d) { ::mkfifo(d.file("rura.adi").c_str(), 0644); }, "rura.adi",
       "Błąd: Plik \"rura.adi\" nie został znaleziony!\n"},
#endif
#ifdef _WIN32
      {"a name with a colon, a stream of another file",
       [](const TempDir& d) { write_file(d.file("moj.adi"), kLog); }, "moj.adi:x",
       "Błąd: Nazwa \"moj.adi:x\" zawiera dwukropek poza literą dysku: w systemie Windows oznacza on strumień danych "
       "innego pliku, nie plik. Nadaj plikowi nazwę bez dwukropka.\n"},
#endif
      {"source is a folder", [](const TempDir& d) { make_directory(d.file("logi.adi")); }, "logi.adi",
       "Błąd: Plik \"logi.adi\" nie został znaleziony!\n"},
      {"source is a device", [](const TempDir&) {}, device, "Błąd: Plik \"" + device + "\" nie został znaleziony!\n"},
      {"no such file", [](const TempDir&) {}, "brak.adi", "Błąd: Plik \"brak.adi\" nie został znaleziony!\n"},
      {"path longer than the system allows", [](const TempDir&) {}, std::string(5000, 'x') + ".adi",
       "Błąd: Nie można sprawdzić pliku \"" + std::string(5000, 'x') + ".adi\": nazwa pliku jest za długa.\n"},
      {"file name longer than the system allows", [](const TempDir&) {}, std::string(300, 'x') + ".adi",
       "Błąd: Nie można sprawdzić pliku \"" + std::string(300, 'x') + ".adi\": nazwa pliku jest za długa.\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that nothing one case leaves can decide the next.
    TempDir dir;
    c.prepare(dir);
    // Skipped when the case itself made moj.lxt. In the "own log" cases that file is the source,
    // and writing here would replace the data under test; in the first case it is a folder.
    if (!test_support::is_directory(dir.file("moj.lxt")) && !test_support::exists(dir.file("moj.lxt")))
      write_file(dir.file("moj.lxt"), kEarlierLog);
    // Taken after prepare and the earlier log, right before the run, so that a difference later
    // can come only from the converter.
    const std::vector<std::string> before = dir.listing();
    const std::string earlier = read_file(dir.file("moj.lxt"));
    const auto result = run_adif2lxt({c.argument}, dir.path());
    // Status 1 stands for a file that could not be converted; a wrong command line ends with 2
    // instead.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, with_folder(c.err, dir.path()));
    EXPECT_EQ(dir.listing(), before);
    EXPECT_EQ(read_file(dir.file("moj.lxt")), earlier);
  }
}

#ifndef _WIN32
// (On Windows no other program can write the source while it is converted.)
TEST(FailureTest, SourceShortenedWhileReadKeepsTheEarlierLog) {
  // Runs engine::convert in this process instead of the program, because the test needs its own
  // progress object to act in the middle of a conversion.
  TempDir dir;
  // About 3 MB, far more than the 1000 bytes that will be left.
  const std::string big = test_support::repeated(kLog, 3000000);
  write_file(dir.file("moj.adi"), big);
  write_file(dir.file("moj.lxt"), kEarlierLog);
  // Another program cuts the file right after the first look at it.
  struct Cutting : RecordingProgress {
    std::string path;
    // The engine calls this from inside convert, so the cut happens at the same step each time,
    // with no second thread and no timing. The base class still records the call, which the check
    // of display.calls relies on.
    void set_progress_maximum(std::uint64_t maximum) override {
      RecordingProgress::set_progress_maximum(maximum);
      // What is left is still readable ADIF: 15 whole 64-byte pairs and 40 bytes more. The
      // conversion can only notice the loss by the length, and must not pass off the 30 or so
      // remaining QSOs as the whole log.
      EXPECT_EQ(::truncate(path.c_str(), 1000), 0);
    }
  } display;
  display.path = dir.file("moj.adi");
  const engine::Outcome outcome = engine::convert(dir.file("moj.adi"), display);
  EXPECT_EQ(outcome.status, engine::Outcome::Status::Failed);
  EXPECT_EQ(test_support::shown(outcome), "Błąd|error|Plik \"" + dir.file("moj.adi") +
                                              "\" zmienił się podczas odczytu: inny program go skrócił. Konwersję "
                                              "przerwano.");
  // The progress display must be closed on the failing path too, as the last thing that happens to
  // it.
  EXPECT_EQ(display.calls.back(), "close");
  EXPECT_EQ(read_file(dir.file("moj.lxt")), kEarlierLog);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

#ifndef _WIN32
// The log's place follows the name the user gave, not the link's target: moj.lxt appears next to
// the link, and the archive folder's file keeps its bytes.
TEST(FailureTest, SourceLinkedFromElsewhereIsConvertedBesideTheLink) {
  TempDir dir;
  ::mkdir(dir.file("archiwum").c_str(), 0755);
  // The folder has to exist first. The link made next holds a relative target, which the system
  // resolves from the link's own folder, not from the test's working folder.
  write_file(dir.file("archiwum/2004.adi"), kLog);
  ::symlink("archiwum/2004.adi", dir.file("moj.adi").c_str());
  const auto result = run_adif2lxt({"moj.adi"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "2 QSO(s) zapisanych w pliku moj.lxt\n");
  EXPECT_EQ(read_file(dir.file("moj.lxt")).size(), 180u);
  EXPECT_EQ(read_file(dir.file("archiwum/2004.adi")), kLog);
}

#endif
#endif

// Two runs writing one log take turns: the second waits, says so once after
// a second, and then writes the log whole.
TEST(FailureTest, TwoConversionsOfOneLogTakeTurns) {
  // The order is forced, not hoped for: the second thread starts once the first is inside its
  // conversion, and the first goes on once the second has reported that it waits. Both then have
  // to finish as Converted, which shows that waiting is no failure.
  TempDir dir;
  // The pair of records is 64 bytes, and 1563 copies are the first to reach 100000 bytes, which
  // gives 2 * 1563 = 3126 QSOs.
  write_file(dir.file("moj.adi"), test_support::repeated(kLog, 100000));  // 3,126 QSOs
  write_file(dir.file("moj.lxt"), kEarlierLog);
  // Shared by both progress objects and the test's own thread. The two flags are changed and
  // waited on under mutex, and every change is followed by a notify on changed.
  struct Turns {
    std::mutex mutex;
    std::condition_variable changed;
    bool first_in = false, second_waits = false;
  } turns;
  // The first run, its window shown, stays inside its conversion until the
  // second says that it waits (or, should it never, a while).
  struct First : RecordingProgress {
    explicit First(Turns& turns) : turns_(turns) {}
    // Called on the first run's thread while its conversion is under way, so blocking here keeps
    // that conversion, and its hold on the log, open.
    void show_progress() override {
      RecordingProgress::show_progress();
      std::unique_lock lock(turns_.mutex);
      turns_.first_in = true;
      turns_.changed.notify_all();
      // The wait gives up the mutex while it sleeps, so the second run can set its flag. The flag
      // is tested before sleeping too, so a notice that came early is not missed. The 30 seconds
      // turn a second run that never waits into a failed check instead of a hanging test.
      turns_.changed.wait_for(lock, std::chrono::seconds(30), [this] { return turns_.second_waits; });
    }
    Turns& turns_;
  } first(turns);
  struct Second : RecordingProgress {
    explicit Second(Turns& turns) : turns_(turns) {}
    // The engine's notice that the log is taken. It is recorded first, so that the count of
    // "waiting for" calls below can show it came exactly once, and then releases the first run.
    void waiting_for(const std::string& path) override {
      RecordingProgress::waiting_for(path);
      std::lock_guard lock(turns_.mutex);
      turns_.second_waits = true;
      turns_.changed.notify_all();
    }
    Turns& turns_;
  } second(turns);
  // Each thread writes its own element, and the test reads them after both joins, so they need no
  // lock.
  engine::Outcome outcomes[2];
  std::thread one([&] { outcomes[0] = engine::convert(dir.file("moj.adi"), first); });
  {
    std::unique_lock lock(turns.mutex);
    // Without this wait either thread could reach the log first, and the second might take it
    // before the first has begun.
    turns.changed.wait_for(lock, std::chrono::seconds(30), [&] { return turns.first_in; });
  }
  std::thread two([&] { outcomes[1] = engine::convert(dir.file("moj.adi"), second); });
  one.join();
  two.join();
  EXPECT_TRUE(turns.second_waits) << "the second run never waited";
  EXPECT_EQ(std::count(second.calls.begin(), second.calls.end(), "waiting for " + dir.file("moj.lxt")), 1);
  for (const engine::Outcome& outcome : outcomes) {
    EXPECT_EQ(outcome.status, engine::Outcome::Status::Converted) << test_support::shown(outcome);
    EXPECT_EQ(outcome.records, 3126u);
  }
  // 3126 lines of 90 bytes, 281340 in all: one run's log, neither two logs one after the other nor
  // a mixture.
  EXPECT_EQ(read_file(dir.file("moj.lxt")).size(), 3126u * 90);
  EXPECT_EQ(dir.all_names(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

// Two, three and four programs at once writing one log, plain runs and
// appends, round after round: appends each read what the others wrote, so
// that no QSO is lost and none is there twice; plain runs leave one source's
// log whole. Afterwards the folder holds the sources and the log alone, also
// in the rounds that start with the lock file that a run killed while it
// held the lock leaves.
TEST(FailureTest, RunsAtOnceOntoOneLogLoseNoQsoAndLeaveNothing) {
  // One dated QSO as ADIF, unique by day and number. Days below ten get the extra zero: record(2,
  // 7) is dated 20240102 with the call Q7AB, whose length, 4, is counted for the tag because it
  // grows with the number.
  const auto record = [](int day, int number) {
    const std::string date = "2024" + std::string(day < 10 ? "010" : "01") + std::to_string(day);
    std::string call = "Q";  // appended to: GCC 12 warns, wrongly, of a one-letter literal + std::string
    call += std::to_string(number) + "AB";
    return "<QSO_DATE:8>" + date + " <TIME_ON:4>1200 <CALL:" + std::to_string(call.size()) + ">" + call + " <EOR>\r\n";
  };
  // Cuts a log into its 90-byte lines and sorts them. Writers may finish in any order, so only the
  // set of lines can be compared; a line present twice stays twice, so doubling shows as well. A
  // remainder shorter than 90 bytes is not included.
  const auto lines_of = [](const std::string& log) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at + 90 <= log.size(); at += 90) lines.push_back(log.substr(at, 90));
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  // All four give the same log name, log.lxt, so the runs meet on one file without -o.
  const char* const sources[] = {"log.adi", "log.2.adi", "log.3.adi", "log.4.adi"};
  for (const int writers : {2, 3, 4})
  for (const bool append : {false, true}) {
    SCOPED_TRACE(std::to_string(writers) + (append ? " appends" : " plain runs"));
    TempDir dir;
    std::string earlier;
    // 2000 QSOs of 1 January. The sources made later use days 2 to 5, so no QSO is in two places
    // and each append has exactly 300 to add.
    for (int i = 0; i < 2000; ++i) earlier += record(1, i);
    write_file(dir.file("log.adi"), earlier);
    ASSERT_EQ(run_adif2lxt({"-q", "log.adi"}, dir.path()).status, 0);
    const std::string log = read_file(dir.file("log.lxt"));
    // Each source's QSOs, and the log that a run of it alone writes.
    std::vector<std::string> alone;
    // What the log must hold when every append has been done: the 2000 earlier lines and 300 for
    // each writer, for example 3200 lines with four writers.
    std::vector<std::string> expected = lines_of(log);
    std::vector<std::string> names{"log.lxt"};
    for (int k = 0; k < writers; ++k) {
      std::string text;
      for (int i = 0; i < 300; ++i) text += record(2 + k, i);
      // For k = 0 this replaces log.adi, the source of the 2000 earlier QSOs. Their log was read
      // into `log` before, so nothing is lost to the test.
      write_file(dir.file(sources[k]), text);
      names.push_back(sources[k]);
      ASSERT_EQ(run_adif2lxt({"-q", sources[k]}, dir.path()).status, 0);
      // A plain run by itself writes the source's 300 lines and nothing else. These logs are the
      // only results allowed after plain runs at once, and their lines complete the expected
      // result of the appends.
      alone.push_back(read_file(dir.file("log.lxt")));
      for (const std::string& line : lines_of(alone.back())) expected.push_back(line);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    for (int round = 0; round < 50; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // Each round starts from the same log of 2000 lines, whatever the round before left.
      write_file(dir.file("log.lxt"), log);
      // In odd rounds a lock file already exists with nobody holding it. The runs must neither
      // wait for it for good nor leave it behind.
      if (round % 2 == 1) write_file(dir.file(".log.lxt.lock"), "");  // a killed holder's
      // Room for the largest number of writers; with fewer, the remaining elements are not
      // touched. Each thread fills its own element, and the checks read them after the joins.
      test_support::CommandResult results[4];
      std::thread runs[4];
      for (int k = 0; k < writers; ++k)
        runs[k] = std::thread([&, k] {
          results[k] = run_adif2lxt(append ? std::vector<std::string>{"-q", "-a", sources[k]}
                                           : std::vector<std::string>{"-q", sources[k]},
                                    dir.path());
        });
      for (int k = 0; k < writers; ++k) runs[k].join();
      for (int k = 0; k < writers; ++k) {
        EXPECT_EQ(results[k].status, 0) << results[k].err;
        EXPECT_EQ(results[k].out, append ? "300 QSO(s) dopisanych do pliku log.lxt\n"
                                         : "300 QSO(s) zapisanych w pliku log.lxt\n");
      }
      const std::string after = read_file(dir.file("log.lxt"));
      // Appends add up, so every line must be there once. Plain runs replace one another, so the
      // last one wins, and which that is cannot be known: the log has to equal one of the
      // single-source logs byte for byte.
      if (append)
        EXPECT_EQ(lines_of(after), expected);
      else
        EXPECT_NE(std::find(alone.begin(), alone.end(), after), alone.end()) << "no source's log whole";
      EXPECT_EQ(dir.listing(), names);
      // Stops at the first bad round to keep the output readable. HasFailure speaks for the whole
      // test, so after a failure the later combinations run one round each.
      if (::testing::Test::HasFailure()) break;
    }
  }
}

#ifndef _WIN32
// The logging program adds a line to the log at a random moment of an
// append (with ">>", taking no lock of ours): the line is never lost, nor
// doubled.
TEST(FailureTest, ALineAddedDuringAnAppendIsKept) {
  TempDir dir;
  std::string earlier;
  // 50000 QSOs make a log of 4.5 MB, which gives the append enough to read for a line to arrive
  // meanwhile. Every call differs, Q0 to Q49999, and its tag's length is the digits plus one for
  // the Q.
  for (int i = 0; i < 50000; ++i)
    earlier += "<QSO_DATE:8>20240301 <TIME_ON:4>1200 <CALL:" + std::to_string(std::to_string(i).size() + 1) + ">Q" +
               std::to_string(i) + " <EOR>\r\n";
  write_file(dir.file("log.adi"), earlier);
  ASSERT_EQ(run_adif2lxt({"-q", "log.adi"}, dir.path()).status, 0);
  const std::string log = read_file(dir.file("log.lxt"));
  // The source now holds one QSO of the next day, which the log does not have, so the append has
  // exactly one line to add.
  write_file(dir.file("log.adi"), "<QSO_DATE:8>20240302 <TIME_ON:4>1200 <CALL:5>SP9AB <EOR>\r\n");
  // A valid line made from the log's first: 24 bytes before the call, the new call filled out to
  // 11, the 53 that follow, and CR LF, together 90.
  const std::string theirs = log.substr(0, 24) + "DL1AB      " + log.substr(35, 53) + "\r\n";
  // The fixed seed makes the sequence of delays repeatable, so a failing round can be tried again.
  std::mt19937 random(20240302);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    write_file(dir.file("log.lxt"), log);
    // Between 0 and 60 ms, so over the rounds the line can arrive at different stages of the run.
    const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random));
    std::thread writer([&] {
      std::this_thread::sleep_for(delay);
      // O_APPEND puts the line at the file's end as it is at the moment of writing, also when the
      // converter has just made the file longer. There is no O_CREAT, so a log missing for a
      // moment counts as a failure instead of being made anew.
      const int fd = ::open(dir.file("log.lxt").c_str(), O_WRONLY | O_APPEND);
      ASSERT_GE(fd, 0);
      // One write call for the whole line, so that it cannot be split by the converter's own line.
      // An ASSERT here leaves only this thread's function, but the failure is still recorded for
      // the test.
      ASSERT_EQ(::write(fd, theirs.data(), theirs.size()), static_cast<ssize_t>(theirs.size()));
      ::close(fd);
    });
    const auto result = run_adif2lxt({"-q", "-a", "log.adi"}, dir.path());
    // The delay may outlast the converter, so the log is read only after the other program's line
    // is written.
    writer.join();
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string after = read_file(dir.file("log.lxt"));
    // Three checks together: the old log stands unchanged in front, exactly two lines were added,
    // and one of them is the other program's. Which of the two comes first is left open.
    EXPECT_EQ(after.substr(0, log.size()), log);
    EXPECT_EQ(after.size(), log.size() + 2 * 90);
    EXPECT_NE(after.find(theirs, log.size()), std::string::npos);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"log.adi", "log.lxt"}));
}
#endif

// Names with spaces, quotes, a line break, bytes that are not UTF-8, or a leading dash must reach
// the file system and the printed summary byte for byte.
TEST(FailureTest, AwkwardPathsAreUsedAsTheyAre) {
#ifdef _WIN32
  const char* const names[] = {"log z spacją.adi", "Łączności żółte.adi", "log & 100% ^.adi", "-log.adi",
                               "log (kopia) [2].adi"};
#else
  const char* const names[] = {"log z spacją.adi", "log \"cytat\".adi", "log\nz nową linią.adi", "log\xff\xfe.adi",
                               "-log.adi"};
#endif
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    write_file(dir.file(name), kLog);
    const std::string log = engine::output_name_for(name);
    // "--" ends the options; without it "-log.adi" would be read as one.
    const auto result = run_adif2lxt({"--", name}, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "2 QSO(s) zapisanych w pliku " + log + "\n");
    EXPECT_EQ(read_file(dir.file(log)).size(), 180u);
    EXPECT_EQ(dir.listing().size(), 2u);
  }
}

// Two sources in one run: a single field of 100 million bytes, and random pieces of ADIF. Whatever
// comes in, the log must consist of whole lines.
TEST(FailureTest, HugeFieldAndRandomBytesGiveWholeLines) {
  TempDir dir;
  std::string huge = "<EOH><CALL:5>Q1XYZ <COMMENT:100000000>";
  huge.append(100000000, 'x');
  // The name stands after the huge field, so it reaches the log only if the reader skips exactly
  // the declared number of bytes and goes on.
  huge += " <NAME:3>Jan <EOR>";
  write_file(dir.file("pole.adi"), huge);
  std::mt19937 random(2026);
  // Noise of tags, pieces of tags, line ends and a UTF-8 letter's halves,
  // and near its end a Ctrl-Z with more noise after it.
  const char* const pieces[] = {"<", ">", ":", "EOR", "<EOR>", "<eoh>", "<CALL:", "<NAME:", "<QTH:", "4>",
                                "1",  "0", "Q1AB", " ", "\r\n", "\n", "\xc5", "\x81", "<CALL:4>Q1AB", "<EOR"};
  std::string noise;
  while (noise.size() < 190000) noise += pieces[random() % std::size(pieces)];
  // Marks where the Ctrl-Z stands. The expected log is made from the bytes before it alone, so a
  // converter that reads on past it gives extra or different lines.
  const std::size_t ctrl_z = noise.size();
  noise += '\x1a';
  while (noise.size() < 200000) noise += pieces[random() % std::size(pieces)];
  write_file(dir.file("szum.adi"), noise);
  const auto result = run_adif2lxt({"--quiet", "pole.adi", "szum.adi"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // What the reader makes of the noise in this process, line by line.
  std::string expected;
  for (const std::string& line : test_support::convert_adif(noise.substr(0, ctrl_z))) expected += line + "\r\n";
  // Guards the comparison below: were the noise to hold hardly any record, two nearly empty logs
  // would agree and prove little.
  ASSERT_GE(expected.size(), 100u * 90u) << "the noise should hold many records";
  EXPECT_EQ(read_file(dir.file("szum.lxt")), expected);
  EXPECT_EQ(result.out, "1 QSO(s) zapisanych w pliku pole.lxt\n" + std::to_string(expected.size() / 90) +
                            " QSO(s) zapisanych w pliku szum.lxt\n");
  const std::string field_log = read_file(dir.file("pole.lxt"));
  ASSERT_EQ(field_log.size(), 90u);
  // In a log line the call begins at column 24 and the name at column 46, counted from 0. The name
  // is written in capitals, so Jan is found as JAN.
  EXPECT_EQ(field_log.substr(24, 5), "Q1XYZ");
  EXPECT_EQ(field_log.substr(46, 3), "JAN");
  const std::string noise_log = read_file(dir.file("szum.lxt"));
  EXPECT_EQ(noise_log.size() % 90, 0u);
  // CR LF may stand only in the last two of each 90 bytes. A line break that slipped in from a
  // field would shift every later line for a reader that goes by fixed width.
  for (std::size_t at = 0; at < noise_log.size(); at += 90) {
    ASSERT_EQ(noise_log.substr(at + 88, 2), "\r\n") << "line " << at / 90;
    ASSERT_EQ(noise_log.substr(at, 88).find_first_of("\r\n"), std::string::npos) << "line " << at / 90;
  }
}

#ifdef _WIN32
// What other programs and the disk do to a run on Windows.

HANDLE open_shared(const std::string& path, DWORD access, DWORD sharing) {
  // sharing says what other programs may do while the handle is open; 0 keeps everyone out. The
  // file must exist already. A failed open gives INVALID_HANDLE_VALUE, which the callers check,
  // and the callers also close the handle.
  return ::CreateFileW(test_support::native(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
}

// None of the three modes includes FILE_SHARE_DELETE, so even the most generous one keeps the file
// from being deleted or replaced while it is open. The user must get the same advice in all three
// cases, and a second run must succeed once the handle is closed.
TEST(WindowsFailureTest, LogHeldOpenByAnotherProgramIsToldAndKept) {
  const struct {
    const char* name;
    DWORD sharing;
  } cases[] = {{"no sharing", 0}, {"read sharing", FILE_SHARE_READ}, {"read and write sharing", FILE_SHARE_READ | FILE_SHARE_WRITE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file("moj.adi"), kLog);
    write_file(dir.file("moj.lxt"), kEarlierLog);
    const HANDLE held = open_shared(dir.file("moj.lxt"), GENERIC_READ, c.sharing);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto result = run_adif2lxt({"moj.adi"}, dir.path());
    ::CloseHandle(held);
    // Checked after the handle is closed, because with no sharing the test itself could not read
    // the log to compare it.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "Błąd: Nie można zapisać pliku \"moj.lxt\": plik jest otwarty w innym programie (np. w programie do "
              "prowadzenia logu); zamknij ten program i spróbuj ponownie.\n");
    EXPECT_EQ(read_file(dir.file("moj.lxt")), kEarlierLog);
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
    // Once the other program lets go, the log is written.
    EXPECT_EQ(run_adif2lxt({"moj.adi"}, dir.path()).status, 0);
    EXPECT_EQ(read_file(dir.file("moj.lxt")).size(), 180u);
  }
}

TEST(WindowsFailureTest, SourceBeingWrittenByAnotherProgramIsTold) {
  TempDir dir;
  write_file(dir.file("moj.adi"), kLog);
  write_file(dir.file("moj.lxt"), kEarlierLog);
  // The handle would let others read, so this is no plain refusal by the system's sharing rules
  // for readers: a source that somebody holds open for writing must be turned down, since it could
  // change during the conversion.
  const HANDLE writer = open_shared(dir.file("moj.adi"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  const auto result = run_adif2lxt({"moj.adi"}, dir.path());
  ::CloseHandle(writer);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Błąd: Nie można otworzyć pliku \"moj.adi\": plik jest otwarty w innym programie (np. w programie do "
            "prowadzenia logu); zamknij ten program i spróbuj ponownie.\n");
  EXPECT_EQ(read_file(dir.file("moj.lxt")), kEarlierLog);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

TEST(WindowsFailureTest, ReadOnlyLogIsKept) {
  TempDir dir;
  write_file(dir.file("moj.adi"), kLog);
  write_file(dir.file("moj.lxt"), kEarlierLog);
  // SetFileAttributesW returns 0 on failure; without this check a log that stayed writable would
  // make the test fail for a misleading reason.
  ASSERT_NE(::SetFileAttributesW(test_support::native(dir.file("moj.lxt")).c_str(), FILE_ATTRIBUTE_READONLY), 0);
  const auto result = run_adif2lxt({"moj.adi"}, dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Błąd: Nie można zapisać pliku \"moj.lxt\": plik jest tylko do odczytu (ten atrybut można zdjąć we "
            "właściwościach pliku).\n");
  EXPECT_EQ(read_file(dir.file("moj.lxt")), kEarlierLog);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
}

TEST(WindowsFailureTest, PolishAndLongPathsConvert) {
  TempDir dir;
  const std::string polish = "Łączności źródłowe";
  // Three names of 100 characters and two slashes make 302, past the classic Windows limit of 260
  // before the test's own folder is even counted.
  const std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
  // Folders are made from the outside in, because each one needs its parent.
  make_directory(dir.file(polish));
  make_directory(dir.file(std::string(100, 'a')));
  make_directory(dir.file(std::string(100, 'a') + "/" + std::string(100, 'b')));
  make_directory(dir.file(deep));
  const struct {
    const char* name;
    std::string source;  // in the test's folder
    std::string log;
  } cases[] = {
      {"Polish letters", polish + "/żółw ęą.adi", polish + "/żółw ęą.lxt"},
      {"longer than 260 characters", deep + "/moj.adi", deep + "/moj.lxt"},
      {"longer than 260 characters, backslashes", std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" +
                                                      std::string(100, 'c') + "\\drugi.adi",
       deep + "/drugi.lxt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir.file(c.source), kLog);
    // Written once for both runs: the relative one replaces this earlier log, the absolute one
    // replaces the log of the first.
    write_file(dir.file(c.log), kEarlierLog);
    for (const std::string& argument : {c.source, dir.file(c.source)}) {  // relative and absolute
      const auto result = run_adif2lxt({"-q", argument}, dir.path());
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      // The summary names the log the way the user wrote the source, relative or absolute and with
      // the same slashes, so the expected name is derived from the argument.
      EXPECT_EQ(result.out, "2 QSO(s) zapisanych w pliku " + engine::output_name_for(argument) + "\n");
      EXPECT_EQ(read_file(dir.file(c.log)).size(), 180u);
    }
  }
  const auto result = run_adif2lxt({deep + "/brak.adi"}, dir.path());
  EXPECT_EQ(result.err, "Błąd: Plik \"" + deep + "/brak.adi\" nie został znaleziony!\n");
}

// The disk: a small filesystem that ./run-tests maps as a Wine drive and
// names in TORVANE_SMALL_DISK.
TEST(WindowsFailureTest, FullDiskKeepsTheEarlierLog) {
  const char* disk = std::getenv("TORVANE_SMALL_DISK");
  ASSERT_TRUE(disk != nullptr && *disk != 0) << "TORVANE_SMALL_DISK names no small disk: run the tests through ./run-tests";
  // The variable's value is put in front as it is, so it must end with its separator. The process
  // number keeps test programs that run at the same time out of each other's folder.
  const std::string folder = std::string(disk) + "pelny-" + std::to_string(::GetCurrentProcessId());
  make_directory(folder);
  // Each record is 19 bytes, so 380000 bytes hold 20000 QSOs, and 20000 lines of 90 bytes make the
  // 1.8 MB that must not fit on the disk.
  const std::string big = test_support::repeated("<CALL:5>Q1XYZ<EOR>\n", 380000);  // a log of 1.8 MB
  write_file(folder + "/moj.adi", big);
  write_file(folder + "/moj.lxt", "old log\r\n");
  const auto result = run_adif2lxt({"moj.adi"}, folder);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Błąd: Błąd zapisu pliku \"moj.lxt\": brak miejsca na dysku.\n");
  EXPECT_EQ(read_file(folder + "/moj.adi"), big);
  EXPECT_EQ(read_file(folder + "/moj.lxt"), "old log\r\n");
  std::vector<std::string> left;
  // Lists the folder directly, since it is no TempDir; a half-written temporary file left on the
  // full disk would be the third entry.
  for (const auto& entry : std::filesystem::directory_iterator(test_support::native(folder)))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left.size(), 2u);  // the source and the log alone
  // Also by hand for want of a TempDir: the space has to be free again for the next run of the
  // tests.
  std::filesystem::remove_all(test_support::native(folder));
}
#endif

}  // namespace
