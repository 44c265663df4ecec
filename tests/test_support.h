// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_TESTS_TEST_SUPPORT_H
#define TORVANE_TESTS_TEST_SUPPORT_H

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/record.h"
#include "engine/progress_display.h"

namespace engine {
/// How a record shows in a failed expectation: its fields, one by one.
void PrintTo(const Record& record, std::ostream* out);
}  // namespace engine

namespace test_support {

/// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  /// path() + "/" + name.
  std::string file(const std::string& name) const;
  /// The names in the folder, sorted, hidden ones among them (a log's lock
  /// file, which no run leaves behind, would be one).
  std::vector<std::string> listing() const;
  std::vector<std::string> all_names() const;

 private:
  std::string path_;
};

/// `path` (UTF-8) as the standard library's file functions take it.
std::filesystem::path native(const std::string& path);

void write_file(const std::string& path, const std::string& bytes);
/// The size of the file at `path` (0 where there is none), looked at without
/// opening it: on Windows a file held open cannot be replaced.
std::uintmax_t size_of(const std::string& path);
/// Adds `bytes` at the file's end, in one write.
void append_file(const std::string& path, const std::string& bytes);
void make_directory(const std::string& path);
/// `text` repeated until the result holds at least `size` bytes.
std::string repeated(const std::string& text, std::size_t size);
bool exists(const std::string& path);
bool is_directory(const std::string& path);
std::string read_file(const std::string& path);
#ifdef _WIN32
/// The folder this test program lies in, where the build puts the Windows
/// programs and the examples.
std::string program_folder();
#endif

/// A file of the project's own, such as "examples/log.adi" (on Windows the
/// build puts a copy beside the test programs).
std::string source_file(const std::string& name);

/// The records an ADIF text gives, and the encoding a check of the whole file finds.
struct ReadResult {
  std::vector<engine::Record> records;
  bool utf8 = false;
};
/// Read once, through a buffer that holds the whole text.
ReadResult read_adif(const std::string& adif);
/// The log line of a QSO record of this date (YYYYMMDD), time (HHMM),
/// frequency, call and mode (each left out when empty), as adif2lxt writes it.
std::string line_of(const std::string& date, const std::string& time, const std::string& freq,
                    const std::string& call, const std::string& mode);
/// `line` with its columns from `offset` on replaced by `text`.
std::string with_columns(std::string line, std::size_t offset, const std::string& text);
/// Read once, then again every other way (through a buffer that reads
/// ahead, through a tiny one, with the encoding told up front), checking that
/// every reading gives the same records, with the same notes and starts, and
/// the same encoding; returns the first reading.
ReadResult read_adif_every_way(const std::string& adif);

/// The log an ADIF text converts to, a line (without CR LF) per record.
std::vector<std::string> convert_adif(const std::string& adif);

/// A record from (field, value) pairs, the values as the reader gives them.
engine::Record make_record(const std::vector<std::pair<engine::Field, std::string>>& values);

/// ProgressDisplay that write down every call, for the tests to compare.
class RecordingProgress : public engine::ProgressDisplay {
 public:
  void create_progress() override;
  void set_progress_maximum(std::uint64_t maximum) override;
  void show_progress() override;
  void set_progress_position(std::uint64_t position) override;
  void repaint_progress() override;
  void waiting_for(const std::string& path) override;
  void close_progress() noexcept override;

  /// Called at every position set: what a test does while a run goes on.
  std::function<void()> during;
  /// One entry a call, e.g. "create", "maximum 120", "position 64".
  /// Positions are noted only when they change.
  std::vector<std::string> calls;
  std::uint64_t last_position = 0;
  /// A position was set that lies before one set earlier in the run.
  bool went_back = false;
};

/// What the windows show of an outcome, as "caption|error|text" or
/// "caption|information|text", "|details" after it when the box has them.
std::string shown(const engine::Outcome& outcome);

/// Runs adif2lxt with `arguments` in `folder`; stdout and stderr are caught.
/// A file size limit (POSIX only) makes a write fail as on a full disk.
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};
CommandResult run_adif2lxt(const std::vector<std::string>& arguments, const std::string& folder,
                           std::uint64_t file_size_limit = 0);
/// The same for lxt2adif.
CommandResult run_lxt2adif(const std::vector<std::string>& arguments, const std::string& folder);

#ifndef _WIN32
/// Runs `program` with `arguments` in `folder`, without the environment
/// variables named in `unset`; stdout and stderr are caught.
CommandResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::vector<std::string>& unset = {},
                          std::uint64_t file_size_limit = 0);

#endif

/// adif2lxt started in `folder` with `arguments`, running beside the test
/// (killed when this goes, if it still runs); stdout and stderr are caught.
class Started {
 public:
  Started(const std::vector<std::string>& arguments, const std::string& folder);
  ~Started();
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  /// What it has written to standard output so far.
  std::string out() const;
  /// And to standard error.
  std::string err() const;
#ifndef _WIN32
  void signal(int number);
#endif
  /// Ends it at once, as the system ends a process (SIGKILL, TerminateProcess).
  void kill();
  /// Waits for its end (at most `seconds`; then it is killed).
  CommandResult wait(int seconds = 30);

 private:
#ifdef _WIN32
  void* process_ = nullptr;
#else
  int pid_ = -1;
#endif
  std::string out_path_, err_path_;
};

/// A datagram of WSJT-X's, built in QDataStream's big-endian format.
struct Datagram {
  std::vector<unsigned char> bytes;
  Datagram& number(std::uint64_t value, int size);
  Datagram& text(const std::string& value);
  Datagram& null();
  /// A QDateTime: the Julian day, the milliseconds since midnight, the kind
  /// of time (0 local, 1 UTC, 2 an offset from UTC, which follows).
  Datagram& date_time(std::int64_t julian_day, std::uint32_t milliseconds, int time_kind = 1);
  Datagram& cut(std::size_t size);
  /// The magic number, `schema`, `type` and the id "WSJT-X" (or `id`).
  static Datagram header(std::uint32_t type, std::uint32_t schema = 3, std::uint32_t magic = 0xadbccbda,
                         const std::string& id = "WSJT-X");
  /// "Logged ADIF" of `adif`, sent by the instance `id`.
  static Datagram logged_adif(const std::string& adif, const std::string& id = "WSJT-X");
};

/// Sends `datagram` to 127.0.0.1 at `port`.
void send_datagram(std::uint16_t port, const Datagram& datagram);
/// Sends them all from one socket, one after another as fast as it can.
void send_datagrams(std::uint16_t port, const std::vector<Datagram>& datagrams);
/// A UDP port of the loopback that no program listens on now.
std::uint16_t free_udp_port();

}  // namespace test_support

#endif  // TORVANE_TESTS_TEST_SUPPORT_H
