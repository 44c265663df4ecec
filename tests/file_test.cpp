// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/atomic_output.h"
#include "engine/file_paths.h"
#include "engine/input_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <new>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/io_error.h"
#include "engine/os_threads.h"
#include "engine/utf16.h"
#include "engine/worker.h"
#include "front/failure.h"
#include "tests/test_support.h"

namespace {

using test_support::TempDir;
using test_support::write_file;

TEST(InputFileTest, ReadsAnyPositionThroughASmallBuffer) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 64; ++i) bytes += static_cast<char>('0' + i);
  write_file(dir.file("a"), bytes);
  engine::InputFile input(dir.file("a"), 16);
  EXPECT_EQ(input.size(), 64u);
  EXPECT_EQ(input.at(40).data[0], bytes[40]);
  EXPECT_EQ(input.at(1).data[0], '1');
  EXPECT_EQ(input.at(14, 4).size, 16u);  // reloaded to hold four bytes
  EXPECT_EQ(input.at(62, 4).size, 2u);   // all there is
  EXPECT_EQ(input.at(64).size, 0u);
}

TEST(InputFileTest, NothingFromACtrlZOnIsGivenOut) {
  TempDir dir;
  write_file(dir.file("a"), std::string(40, 'x') + "\x1a" + std::string(40, 'y'));
  engine::InputFile input(dir.file("a"), 16);
  input.check_through(50);
  EXPECT_EQ(input.end(), 40u);
  EXPECT_EQ(input.at(39).size, 1u);
  EXPECT_EQ(input.at(40).size, 0u);
  EXPECT_EQ(input.at(45).size, 0u);
  EXPECT_EQ(input.at(0).size, 16u);
}

// Reads every chunk from `at` on, each with a look at the 16 bytes past it
// (which may be read, whatever they hold).
std::string read_to_end(engine::InputFile& input, std::uint64_t at = 0) {
  std::string read;
  for (;;) {
    const engine::InputFile::Chunk chunk = input.at(at);
    if (chunk.size == 0) return read;
    volatile unsigned char past = 0;
    for (std::size_t k = 0; k < engine::kBlockRoom; ++k) past = past ^ chunk.data[chunk.size + k];
    read.append(reinterpret_cast<const char*>(chunk.data), chunk.size);
    at += chunk.size;
  }
}

TEST(InputFileTest, BlocksReadAheadGiveTheFileAsItIs) {
  // Many blocks of a buffer that reads ahead, two-byte characters across
  // their edges, a look back after each edge, and a Ctrl-Z far in.
  TempDir dir;
  std::string bytes;
  for (int i = 0; bytes.size() < 60000; ++i) bytes += i % 7 == 0 ? "\xc5\x82" : std::string(1, static_cast<char>('a' + i % 26));
  std::size_t ctrl_z = 50001;
  while (bytes[ctrl_z] == '\x82') ++ctrl_z;  // not inside a character
  write_file(dir.file("a"), bytes.substr(0, ctrl_z) + "\x1a" + bytes.substr(ctrl_z));
  engine::InputFile input(dir.file("a"), engine::InputFile::kReadAheadFrom);
  std::string read;
  for (std::uint64_t at = 0;;) {
    const engine::InputFile::Chunk chunk = input.at(at);
    if (chunk.size == 0) break;
    read.append(reinterpret_cast<const char*>(chunk.data), chunk.size);
    at += chunk.size;
    if (at >= 3) {
      const engine::InputFile::Chunk back = input.at(at - 3, 3);
      ASSERT_GE(back.size, 3u);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.data), 3), bytes.substr(at - 3, 3)) << at;
    }
  }
  EXPECT_EQ(read, bytes.substr(0, ctrl_z));
  EXPECT_EQ(input.end(), ctrl_z);
  input.check_all();
  EXPECT_TRUE(input.is_utf8());
}

// A file's last bytes, and the room past them, whether its end falls on a
// page's end, just before it or just after it, through every kind of
// buffer; and from a place where an earlier reading stopped.
TEST(InputFileTest, EverySizeOfFileGivesItsBytesToTheEnd) {
  TempDir dir;
  for (const std::size_t size : {std::size_t{8192}, std::size_t{8192 - 5}, std::size_t{8192 + 5}, std::size_t{65536}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, 'x');
    for (std::size_t i = 0; i < size; i += 97) bytes[i] = static_cast<char>('a' + i % 26);
    write_file(dir.file("a"), bytes);
    for (const std::size_t buffer : {std::size_t{16}, std::size_t{1000}, engine::InputFile::kReadAheadFrom}) {
      engine::InputFile input(dir.file("a"), buffer);
      EXPECT_EQ(read_to_end(input), bytes);
      EXPECT_EQ(input.at(size - 3, 4).size, 3u);
    }
    engine::InputFile::Part rest;
    rest.from = 1000;
    engine::InputFile input(dir.file("a"), rest, 16);
    EXPECT_EQ(read_to_end(input, 1000), bytes.substr(1000));
  }
}

// A look back far behind the blocks read ahead (they are dropped, and read
// again from there) gives the file's bytes, and so do the blocks after it.
TEST(InputFileTest, ALookFarBackGivesTheFilesBytes) {
  TempDir dir;
  constexpr std::size_t kBlock = engine::InputFile::kReadAheadFrom;
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < 64 * kBlock; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  write_file(dir.file("a"), bytes);
  engine::InputFile input(dir.file("a"), kBlock);
  std::uint64_t at = 0;
  while (at < 40 * kBlock) at += input.at(at).size;  // the next blocks are being read ahead
  for (const std::uint64_t back : {std::uint64_t{5}, std::uint64_t{70000}, std::uint64_t{20 * kBlock + 7}}) {
    const engine::InputFile::Chunk chunk = input.at(back, 4);
    ASSERT_GE(chunk.size, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.data), chunk.size), bytes.substr(back, chunk.size));
    at = back + chunk.size;
    while (at < 40 * kBlock) at += input.at(at).size;
  }
  // Lines counted from a mark far back.
  EXPECT_EQ(input.line_of(bytes.find("line 7000\r")), 7001u);
  EXPECT_EQ(read_to_end(input, 3), bytes.substr(3));
}

// A worker whose first job runs and waits to be let go, with two jobs queued
// after it: they add 1, 10 and 100 to `ran`.
struct HeldWorker {
  std::promise<void> begun, go_on;
  std::atomic<int> ran{0};
  std::uint64_t first = 0, second = 0, third = 0;
  engine::Worker worker;  // last: it ends, its jobs done, before what they use
  HeldWorker() {
    std::shared_future<void> go = go_on.get_future().share();
    first = worker.start([this, go] {
      begun.set_value();
      go.wait();
      ran += 1;
    });
    second = worker.start([this] { ran += 10; });
    third = worker.start([this] { ran += 100; });
    begun.get_future().wait();
  }
  void let_go() { go_on.set_value(); }
};

// The reading ahead takes back the blocks its worker has not begun (the
// converting thread reads on itself then, out of their order): a job taken
// back never runs, nor those after it, and a job begun or done is not taken.
TEST(WorkerTest, JobsNotBegunAreTakenBackAndNeverRun) {
  HeldWorker held;
  engine::Worker& worker = held.worker;
  EXPECT_FALSE(worker.take_back(held.first));  // running
  EXPECT_TRUE(worker.take_back(held.second));  // and the one after it
  EXPECT_FALSE(worker.take_back(held.second));
  held.let_go();
  EXPECT_EQ(worker.start([&] { held.ran += 1000; }), held.second);
  worker.wait();
  EXPECT_EQ(held.ran.load(), 1001);
  EXPECT_FALSE(worker.take_back(held.second));  // done
  EXPECT_TRUE(worker.idle());
}

// In their order, the reading ahead leaves the next block alone where the
// converting thread reads it itself: that job never runs, the jobs after
// it run, and a job begun is waited for a while only.
TEST(WorkerTest, AJobNotBegunIsCancelledAloneAndABegunOneWaitedForAWhile) {
  HeldWorker held;
  engine::Worker& worker = held.worker;
  EXPECT_FALSE(worker.cancel(held.first));  // running
  EXPECT_FALSE(worker.wait_for(held.first, std::chrono::microseconds{2000}));
  EXPECT_FALSE(worker.finished(held.first));
  EXPECT_TRUE(worker.cancel(held.second));
  EXPECT_TRUE(worker.cancel(held.second));  // still not begun: it stays cancelled
  held.let_go();
  EXPECT_TRUE(worker.wait_for(held.third, std::chrono::seconds{10}));
  EXPECT_TRUE(worker.finished(held.second));
  EXPECT_EQ(held.ran.load(), 101);
  EXPECT_FALSE(worker.cancel(held.third));  // done
  EXPECT_EQ(worker.start([&] { held.ran += 1000; }), held.third + 1);
  worker.wait();
  EXPECT_EQ(held.ran.load(), 1101);
}

#ifdef _WIN32
// Windows keeps other programs from writing the source while it is read:
// reading it beside the conversion still works.
TEST(InputFileTest, NoOtherProgramWritesTheSourceWhileItIsRead) {
  TempDir dir;
  write_file(dir.file("a"), std::string(100, 'x'));
  const std::wstring name = test_support::native(dir.file("a")).wstring();
  engine::InputFile input(dir.file("a"), 16);
  const HANDLE writer = ::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  const HANDLE reader = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  ::CloseHandle(reader);
  input.close();
  const HANDLE after = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(after, INVALID_HANDLE_VALUE);
  ::CloseHandle(after);
}
#else
// Another program shortens the source after its first block was read:
// reading on, in order or from its last block, is refused once it comes to
// what was cut off, whether blocks are read ahead or not (those read ahead
// before the cut hold the bytes the file had).
TEST(InputFileTest, FileShortenedWhileReadIsAnError) {
  TempDir dir;
  for (const std::size_t buffer : {std::size_t{16}, engine::InputFile::kReadAheadFrom, std::size_t{16 * 1024}}) {
    for (const bool from_last_block : {false, true}) {
      SCOPED_TRACE(std::to_string(buffer) + (from_last_block ? ", from its last block" : ", in order"));
      write_file(dir.file("a"), std::string(8 * buffer, 'x'));
      engine::InputFile input(dir.file("a"), buffer);
      ASSERT_EQ(input.at(0).size, buffer);
      ASSERT_EQ(::truncate(dir.file("a").c_str(), 20), 0);
      try {
        read_to_end(input, from_last_block ? 7 * buffer : buffer);
        ADD_FAILURE() << "no error";
      } catch (const engine::IoError& e) {
        EXPECT_EQ(front::failure_text(e), "Plik \"" + dir.file("a") +
                                             "\" zmienił się podczas odczytu: inny program go skrócił. Konwersję przerwano.");
      }
    }
  }
}
#endif

#ifdef _WIN32
const char* const kDevice = "NUL";
#else
const char* const kDevice = "/dev/zero";
#endif

TEST(InputFileTest, RefusesWhatIsNotARegularFile) {
  TempDir dir;
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
  EXPECT_THROW(engine::InputFile(dir.file("pipe")), engine::IoError);  // and does not wait for a writer
#endif
  try {
    engine::InputFile device(kDevice);
    ADD_FAILURE() << "no error";
  } catch (const engine::IoError& e) {
    EXPECT_EQ(front::failure_text(e), std::string("Nie można otworzyć pliku \"") + kDevice + "\": to nie jest zwykły plik.");
  }
  try {  // as when the file vanishes between the test that it exists and the opening
    engine::InputFile vanished(dir.file("none"));
    ADD_FAILURE() << "no error";
  } catch (const engine::IoError& e) {
    EXPECT_EQ(front::failure_text(e),
              "Nie można otworzyć pliku \"" + dir.file("none") + "\": nie ma takiego pliku ani folderu.");
  }
}

TEST(FileTest, ExistsOnlyForRegularFiles) {
  TempDir dir;
  write_file(dir.file("a"), "");
  EXPECT_TRUE(engine::regular_file_exists(dir.file("a")));
  EXPECT_FALSE(engine::regular_file_exists(dir.file("none")));
  EXPECT_FALSE(engine::regular_file_exists(dir.file("a/below")));
  EXPECT_FALSE(engine::regular_file_exists(dir.path()));
  EXPECT_FALSE(engine::regular_file_exists(kDevice));
  try {
    engine::regular_file_exists(std::string(5000, 'n'));
    ADD_FAILURE() << "no error";
  } catch (const engine::IoError& e) {
    EXPECT_NE(front::failure_text(e).find(": nazwa pliku jest za długa."), std::string::npos);
  }
}

TEST(AtomicOutputFileTest, NothingIsLeftUnlessCommitted) {
  TempDir dir;
  write_file(dir.file("log.lxt"), "old");
  {
    engine::AtomicOutputFile output(dir.file("log.lxt"), 8);
    output.write("a new log, longer than the buffer", 33);
#ifdef __linux__
    EXPECT_EQ(dir.listing().size(), 1u);  // the temporary file has no name while it is written
#else
    EXPECT_EQ(dir.listing().size(), 2u);  // the log and the temporary file
#endif
  }
  EXPECT_EQ(test_support::read_file(dir.file("log.lxt")), "old");
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"log.lxt"});
  engine::AtomicOutputFile output(dir.file("log.lxt"), 8);
  output.write("new", 3);
  output.commit();
  EXPECT_EQ(test_support::read_file(dir.file("log.lxt")), "new");
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"log.lxt"});
}

// What runs killed in the middle left is removed by the next run in that
// folder; a temporary file that a run holds is left alone, and so is any
// other name.
TEST(AtomicOutputFileTest, LeftoversThatNoRunHoldsAreRemoved) {
  TempDir dir;
  write_file(dir.file(".torvane-Ab3dE9"), "left by a run that was killed");
  write_file(dir.file(".torvane-notours"), "a name of another length");
  write_file(dir.file("log.lxt"), "old");
#ifdef _WIN32
  const HANDLE held = ::CreateFileW(engine::to_wide(dir.file(".torvane-HELD00")).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
#else
  write_file(dir.file(".torvane-HELD00"), "");
  const int held = ::open(dir.file(".torvane-HELD00").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
#endif
  engine::AtomicOutputFile output(dir.file("log.lxt"));
  output.write("new", 3);
  output.commit();
#ifdef _WIN32
  ::CloseHandle(held);
#else
  ::close(held);
#endif
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{".torvane-HELD00", ".torvane-notours", "log.lxt"}));
  EXPECT_EQ(test_support::read_file(dir.file("log.lxt")), "new");
}

#ifndef _WIN32
// A run killed at any moment of its writing leaves the earlier log or the
// whole new one, and nothing else.
TEST(AtomicOutputFileTest, ARunKilledWhileWritingLeavesNothingBehind) {
  TempDir dir;
  write_file(dir.file("log.lxt"), "old");
  const pid_t child = ::fork();
  if (child == 0) {
    engine::AtomicOutputFile output(dir.file("log.lxt"), 4096);
    for (;;) output.write("a line of the new log\r\n", 23);
  }
  ::usleep(50000);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(test_support::read_file(dir.file("log.lxt")), "old");
#ifdef __linux__
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"log.lxt"});
#endif
  // And the next run cleans up wherever the system could not help it.
  engine::AtomicOutputFile output(dir.file("log.lxt"));
  output.commit();
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"log.lxt"});
}
#endif

// Asking for a buffer's pages at once changes nothing it holds: not the
// bytes written before, nor those around it, at any alignment or size.
TEST(FileTest, PreparedMemoryKeepsWhatItHolds) {
  std::vector<unsigned char> memory(5 * 4096 + 100);
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<unsigned char>(i * 7 + 1);
  const std::vector<unsigned char> before = memory;
  for (const auto& [from, size] : {std::pair<std::size_t, std::size_t>{0, memory.size()}, {1, 3 * 4096}, {4000, 200},
                                  {4096, 4096}, {17, 0}})
    engine::platform::prepare_memory(memory.data() + from, size);
  EXPECT_EQ(memory, before);
}

// A worker that finds itself on the converting thread's processor moves to
// another one, and stays off it; without another, it stays where it is.
TEST(FileTest, AThreadKeptOffAProcessorRunsElsewhere) {
  std::thread([] {
    const int here = engine::platform::current_processor();
#ifdef _WIN32
    EXPECT_EQ(here, -1);  // Windows places woken threads itself
    engine::platform::keep_off_processor(here);
#else
    ASSERT_GE(here, 0);
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    engine::platform::keep_off_processor(-1);  // no processor: nothing changes
    engine::platform::keep_off_processor(CPU_SETSIZE);
    cpu_set_t now;
    ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
    EXPECT_TRUE(CPU_EQUAL(&now, &allowed));
    engine::platform::keep_off_processor(here);
    ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
    if (CPU_COUNT(&allowed) < 2) {
      EXPECT_TRUE(CPU_EQUAL(&now, &allowed));
      return;
    }
    EXPECT_FALSE(CPU_ISSET(here, &now));
    EXPECT_EQ(CPU_COUNT(&now), CPU_COUNT(&allowed) - 1);
    EXPECT_NE(engine::platform::current_processor(), here);
    // Off another one, it may go back to the first.
    const int there = engine::platform::current_processor();
    engine::platform::keep_off_processor(there);
    ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
    EXPECT_TRUE(CPU_ISSET(here, &now));
    EXPECT_FALSE(CPU_ISSET(there, &now));
#endif
  }).join();
}

TEST(FileTest, FolderOfAPath) {
  EXPECT_EQ(engine::folder_of("moj.lxt"), ".");
  EXPECT_EQ(engine::folder_of("a/b/moj.lxt"), "a/b/");
  EXPECT_EQ(engine::folder_of("/moj.lxt"), "/");
#ifdef _WIN32
  EXPECT_EQ(engine::folder_of("C:moj.lxt"), "C:");
  EXPECT_EQ(engine::folder_of("C:\\Logi\\moj.lxt"), "C:\\Logi\\");
  EXPECT_EQ(engine::folder_of("\\\\?\\C:moj.lxt"), "\\\\?\\C:");
  EXPECT_EQ(engine::file_name_start("moj.adi:x"), 0u);  // not a folder: a stream, refused by the run
#endif
}

}  // namespace

namespace {

// Far more blocks than the marks kept for finding lines: every line is still
// found right, wherever it lies; also with two-byte letters across the blocks'
// edges (where checking stops before a cut letter and the next block goes on
// from it), and up to a Ctrl-Z far in.
TEST(InputFileTest, LinesAreFoundRightThroughManySmallBlocks) {
  const char* const ends[] = {"\n", "\r\n", "\r"};
  std::string ascii, letters;
  for (int i = 0; ascii.size() < 2000000; ++i) ascii += std::string(static_cast<std::size_t>(i % 97), 'x') + ends[i % 3];
  for (int i = 0; letters.size() < 300000; ++i) {
    for (int k = 0; k < i % 61; ++k) letters += (i + k) % 5 == 0 ? "\xc5\x82" : "y";
    letters += ends[i % 3];
  }
  constexpr std::size_t kNone = std::string::npos;
  const struct {
    const char* name;
    std::string text;
    std::size_t ctrl_z;  // where a Ctrl-Z goes in, or kNone
    std::size_t lone;    // where a byte that is no UTF-8 goes in, or kNone
    bool utf8;
  } cases[] = {
      {"plain text, a line end of each kind", ascii, kNone, kNone, false},
      {"two-byte letters across the edges", letters, kNone, kNone, true},
      {"a Ctrl-Z far in", letters, 250001, kNone, true},
      {"a byte that is no UTF-8 far in", letters, kNone, 200003, false},
  };
  // Each also with no patience for the worker, in small blocks and in the
  // conversion's own: every block it has not done when the reading comes to
  // it is read by the reading itself (as when another program holds the
  // worker's processor), and the worker goes on from the reading's check.
  const struct {
    std::chrono::microseconds patience;
    std::size_t buffer;
  } ways[] = {{engine::InputFile::kPatience, engine::InputFile::kReadAheadFrom},
              {std::chrono::microseconds{0}, engine::InputFile::kReadAheadFrom},
              {std::chrono::microseconds{0}, 192 * 1024}};
  for (const auto& c : cases) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(way.buffer) +
                   (way.patience.count() == 0 ? ", no patience" : ""));
      TempDir dir;
      std::string text = c.text;
      if (c.lone != kNone) {
        std::size_t at = c.lone;
        while (static_cast<unsigned char>(text[at]) == 0x82) ++at;  // not inside a letter
        text.insert(at, "\xb9");
      }
      if (c.ctrl_z != kNone) text.insert(c.ctrl_z, "\x1a");
      write_file(dir.file("a"), text);
      const std::size_t content = std::min(text.size(), c.ctrl_z);
      {
        engine::InputFile input(dir.file("a"), engine::InputFile::Part{}, way.buffer, way.patience);
        EXPECT_EQ(read_to_end(input), text.substr(0, content));
        input.check_all();
        EXPECT_EQ(input.is_utf8(), c.utf8);
      }
      engine::InputFile input(dir.file("a"), engine::InputFile::Part{}, way.buffer, way.patience);
      input.check_all();
      ASSERT_EQ(input.end(), content);
      std::uint64_t line = 1;
      for (std::size_t at = 0, next_probe = 0; at < content; ++at) {
        if (at == next_probe) {
          ASSERT_EQ(input.line_of(at), line) << "at " << at;
          next_probe += 9973;
        }
        if (text[at] == '\r' || (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))) ++line;
      }
      EXPECT_EQ(input.line_of(content), line);
    }
  }
}

}  // namespace
