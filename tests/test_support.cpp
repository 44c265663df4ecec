// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <chrono>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "engine/adif_reader.h"
#include "engine/encoding.h"
#include "engine/input_file.h"
#include "engine/line_builder.h"
#include "engine/utf16.h"
#include "front/outcome.h"
#include "tests/source_scan.h"

namespace test_support {
namespace {

// The programs run so far, which name their outputs' files.
std::atomic<unsigned> program_runs{0};

}  // namespace

// Windows would read a narrow string in its own code page and garble names in UTF-8, so the path
// is turned into UTF-16 first. Elsewhere the bytes are the name and go through unchanged.
std::filesystem::path native(const std::string& path) {
#ifdef _WIN32
  return std::filesystem::path(engine::to_utf16(path));
#else
  return std::filesystem::path(path);
#endif
}

namespace {

// The way back from native(), needed because path.string() on Windows would give the system's code
// page instead of UTF-8.
std::string from_native(const std::filesystem::path& path) {
#ifdef _WIN32
  return engine::from_wide(path.native());
#else
  return path.string();
#endif
}

}  // namespace

#ifdef _WIN32
// The name is cut to the count the call returns, which leaves out the closing zero. A failed call
// returns 0, and the folder then comes out empty.
std::string program_folder() {
  std::wstring name(32768, L'\0');
  name.resize(::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
  return from_native(std::filesystem::path(name).parent_path());
}
#endif

TempDir::TempDir() {
#ifdef _WIN32
  static unsigned counter = 0;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    const std::filesystem::path candidate =
        base / ("torvane-test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter));
    std::error_code error;
    // For a folder that already exists this returns false without an error, and the loop goes on
    // to the next number. Only a real error ends it with an exception.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = from_native(candidate);
      break;
    }
    if (error) throw std::runtime_error("cannot make a folder for the test");
  }
#else
  // An empty TMPDIR counts as unset; otherwise the folder would land in the root.
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/torvane-test-XXXXXX";
  // mkdtemp writes the name it chose over the six X's, so it needs the string's own buffer, and
  // path_ is taken from that string afterwards.
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
#endif
}

// Errors are collected and dropped, as an exception leaving a destructor would end the whole test
// program.
TempDir::~TempDir() {
  std::error_code ignored;
  const std::filesystem::path top = native(path_);
  // A test may have taken the owner's rights from the folder, and without them its contents could
  // not be removed.
  std::filesystem::permissions(top, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
#ifdef _WIN32
  // A read-only file would stay behind.
  for (auto it = std::filesystem::recursive_directory_iterator(top, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
  std::filesystem::remove_all(top, ignored);
}

// Only joins the two and makes nothing. The name may lead through folders, as
// "autostart/torvane.desktop" does.
std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

// Sorted because the system lists a folder in no set order. Entries inside subfolders are not
// listed, and a folder that cannot be read gives an empty list.
std::vector<std::string> TempDir::all_names() const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(native(path_), error))
    names.push_back(from_native(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> TempDir::listing() const { return all_names(); }

// Binary mode keeps line ends and control bytes just as given, on Windows too. An existing file is
// replaced, and a missing folder ends in an exception.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(native(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Gives 0 for a missing file as well as for an empty one; exists() tells them apart.
std::uintmax_t size_of(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(native(path), error);
  return error ? 0 : size;
}

// Makes the file if there is none.
void append_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(native(path), std::ios::binary | std::ios::app);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Makes one level only: a missing parent throws, while a folder that is already there is no error.
void make_directory(const std::string& path) { std::filesystem::create_directory(native(path)); }

// Adds whole copies until the size is reached, so the result may be longer: "abc" for a size of 7
// gives 9 bytes. The text must not be empty unless the size is 0, or the loop would not end.
std::string repeated(const std::string& text, std::size_t size) {
  std::string result;
  while (result.size() < size) result += text;
  return result;
}

// A path that cannot be looked up counts as missing instead of throwing.
bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(native(path), error);
}

bool is_directory(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(native(path), error);
}

// A file that cannot be opened gives the text "<missing>", which then shows up in a failed
// comparison; no exception is thrown.
std::string read_file(const std::string& path) {
  std::ifstream in(native(path), std::ios::binary);
#ifdef _WIN32
  // Just after a file is renamed into place, the rename's own handle, open
  // for deleting, still shares nothing with a reader that does not share
  // deleting: for a moment the log cannot be opened, as any reader finds.
  for (int attempt = 0; !in && attempt < 200 && exists(path); ++attempt) {
    // 200 tries of 5 ms wait about a second at most. A file that is really absent costs no wait,
    // as exists() ends the loop at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    in.clear();
    in.open(native(path), std::ios::binary);
  }
#endif
  if (!in) return "<missing>";
  std::ostringstream text;
  // An empty file sets the stream's fail bit, as nothing was copied, but str() still gives the
  // empty string that is right here.
  text << in.rdbuf();
  return text.str();
}

// On Windows the files are looked for beside the test program, elsewhere in the source folder
// named at build time.
std::string source_file(const std::string& name) {
#ifdef _WIN32
  return program_folder() + "\\" + name;
#else
  return std::string(TORVANE_SOURCE_DIR) + "/" + name;
#endif
}

namespace {

ReadResult read_with_buffer(const std::string& path, std::size_t buffer_size,
                            engine::AdifReader::Encoding encoding = engine::AdifReader::Encoding::Undecided) {
  engine::InputFile input(path, buffer_size);
  engine::AdifReader reader(input, encoding);
  ReadResult result;
  // When the reader calls the second function, the records handed over so far no longer count and
  // are dropped; those delivered after it are what remains.
  reader.read_all([&](const engine::Record& record) { result.records.push_back(record); },
                  [&] { result.records.clear(); });
  // The encoding as a check of the whole file alone tells it.
  engine::InputFile again(path, buffer_size);
  result.utf8 = scan_source(again).utf8;
  return result;
}

}  // namespace

std::string line_of(const std::string& date, const std::string& time, const std::string& freq,
                    const std::string& call, const std::string& mode) {
  // An empty value leaves out the whole field, tag included. The length is counted in bytes, as in
  // "<FREQ:6>14.074 ".
  const auto field = [](const std::string& name, const std::string& value) {
    return value.empty() ? std::string() : "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  };
  const std::string record = field("QSO_DATE", date) + field("TIME_ON", time) + field("FREQ", freq) +
                             field("CALL", call) + field("MODE", mode) + "<EOR>\r\n";
  // at(0) throws when the reader found no record, so a bad sample does not pass for an empty line.
  return engine::build_line(read_adif(record).records.at(0));
}

// Overwrites as many columns as the text has, so the columns after it keep their places. An offset
// past the line's end throws.
std::string with_columns(std::string line, std::size_t offset, const std::string& text) {
  return line.replace(offset, text.size(), text);
}

ReadResult read_adif(const std::string& adif) {
  TempDir dir;
  const std::string path = dir.file("log.adi");
  write_file(path, adif);
  return read_with_buffer(path, 1 << 16);
}

// Differences are reported as failed expectations, not thrown, and the caller gets the first
// reading in any case. It therefore has to run inside a test.
ReadResult read_adif_every_way(const std::string& adif) {
  TempDir dir;
  const std::string path = dir.file("log.adi");
  write_file(path, adif);
  // Through a buffer that holds the whole log, through one that reads ahead,
  // and through a tiny one, so that tags and values also cross its edges:
  // all must read the same.
  ReadResult whole = read_with_buffer(path, 1 << 16);
  // And told the encoding up front that they find out while reading.
  using Encoding = engine::AdifReader::Encoding;
  const struct {
    std::size_t buffer;
    Encoding encoding;
  } others[] = {{engine::InputFile::kReadAheadFrom, Encoding::Undecided},
                {engine::InputFile::kSmallestBuffer, Encoding::Undecided},
                {engine::InputFile::kSmallestBuffer, whole.utf8 ? Encoding::Utf8 : Encoding::Windows1250}};
  for (const auto& [size, encoding] : others) {
    SCOPED_TRACE("buffer of " + std::to_string(size) + " bytes" + (encoding == Encoding::Undecided ? "" : ", encoding told"));
    const ReadResult other = read_with_buffer(path, size, encoding);
    EXPECT_EQ(whole.utf8, other.utf8);
    EXPECT_EQ(whole.records.size(), other.records.size());
    // Stops at the shorter list: a different count is already reported above, and the records both
    // have are still compared.
    for (std::size_t i = 0; i < whole.records.size() && i < other.records.size(); ++i) {
      EXPECT_EQ(whole.records[i], other.records[i]) << "record " << i;
      // What the report tells of it: its notes and where it starts.
      EXPECT_EQ(whole.records[i].notes, other.records[i].notes) << "record " << i;
      EXPECT_EQ(whole.records[i].start, other.records[i].start) << "record " << i;
    }
  }
  return whole;
}

// Goes through every way of reading, so each test of a converted line also checks the buffer's
// edges and the encoding.
std::vector<std::string> convert_adif(const std::string& adif) {
  std::vector<std::string> lines;
  for (const engine::Record& record : read_adif_every_way(adif).records) lines.push_back(engine::build_line(record));
  return lines;
}

engine::Record make_record(const std::vector<std::pair<engine::Field, std::string>>& values) {
  engine::Record record;
  for (const auto& [field, value] : values) record.set(field, value);
  return record;
}

// The position starts over, so that a second run beginning at 0 is not taken for a step back. What
// went_back already holds stays.
void RecordingProgress::create_progress() {
  calls.push_back("create");
  last_position = 0;
}
void RecordingProgress::set_progress_maximum(std::uint64_t maximum) {
  calls.push_back("maximum " + std::to_string(maximum));
}
void RecordingProgress::show_progress() { calls.push_back("show"); }
void RecordingProgress::set_progress_position(std::uint64_t position) {
  // Called before anything is noted, so a test can step in at this point of a run.
  if (during) during();
  // A repeated position leaves no entry. After create, the positions 0, 5, 5, 3 give "position 5"
  // and "position 3", and the last one sets went_back.
  if (position < last_position) went_back = true;
  if (position != last_position) calls.push_back("position " + std::to_string(position));
  last_position = position;
}
// Not recorded, so the list of calls does not depend on how often the bar is painted.
void RecordingProgress::repaint_progress() {}
void RecordingProgress::waiting_for(const std::string& path) { calls.push_back("waiting for " + path); }
void RecordingProgress::close_progress() noexcept { calls.push_back("close"); }
// Joins caption, kind and text with bars, so one comparison covers the whole message. The details
// add a fourth part only when there are any.
std::string shown(const engine::Outcome& outcome) {
  const front::Message message = front::outcome_message(outcome);
  return message.caption + "|" + (message.error ? "error" : "information") + "|" + message.text +
         (message.details.empty() ? "" : "|" + message.details);
}

#ifdef _WIN32
namespace {

// One argument as a Windows program's start-up code splits it off again.
std::wstring quoted_argument(const std::wstring& argument) {
  // Backslashes alone need no quotes, as they are special only before a quote. An empty argument
  // does need them, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and one more escapes the quote: one backslash and a
    // quote become three and a quote. Before any other character they are written as they came.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The child can write through the handle only because it is made inheritable. Sharing for reading
// lets a test read the output while the program still runs.
HANDLE inheritable_output(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(engine::to_wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

namespace {

// Starts the converter `name` in `folder`, its outputs into STEM.out and
// STEM.err.
bool start_converter(const std::string& name, const std::vector<std::string>& arguments, const std::string& folder,
                     const std::string& stem, PROCESS_INFORMATION& process) {
  const std::wstring program = engine::to_wide(program_folder() + "\\" + name + ".exe");
  std::wstring command_line = quoted_argument(program);
  for (const std::string& argument : arguments) command_line += L" " + quoted_argument(engine::to_wide(argument));
  // One program started at a time, its outputs' handles closed here before
  // the next starts: a child inherits every inheritable handle there is.
  static std::mutex starting;
  const std::lock_guard lock(starting);
  const HANDLE out = inheritable_output(stem + ".out");
  const HANDLE err = inheritable_output(stem + ".err");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the three handles set below would be ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  // Wine, busy with other programs, now and then fails a start: tried again.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant one.
    started = ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               engine::to_wide(folder).c_str(), &startup, &process) != 0;
  }
  if (!started) std::fprintf(stderr, "%s could not be started: error %lu\n", name.c_str(), ::GetLastError());
  ::CloseHandle(out);
  ::CloseHandle(err);
  return started;
}

CommandResult run_converter(const std::string& name, const std::vector<std::string>& arguments,
                            const std::string& folder) {
  // The outputs lie beside the folder, not in it, so a listing of the folder shows only what the
  // converter made. Process id and run number keep runs side by side apart.
  const std::string stem = folder + "/../" + name + "-" + std::to_string(::GetCurrentProcessId()) + "-" +
                           std::to_string(++program_runs);
  CommandResult result;
  PROCESS_INFORMATION process{};
  // If the start fails, the status stays as CommandResult sets it up, and the outputs hold
  // whatever the two files hold.
  const bool started = start_converter(name, arguments, folder, stem, process);
  if (started) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    result.status = static_cast<int>(code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  result.out = read_file(stem + ".out");
  result.err = read_file(stem + ".err");
  std::error_code ignored;
  std::filesystem::remove(native(stem + ".out"), ignored);
  std::filesystem::remove(native(stem + ".err"), ignored);
  return result;
}

}  // namespace

CommandResult run_adif2lxt(const std::vector<std::string>& arguments, const std::string& folder,
                           std::uint64_t file_size_limit) {
  // Refused outright, so a test that needs the limit cannot pass without it.
  if (file_size_limit != 0) throw std::logic_error("no file size limit on Windows");
  return run_converter("adif2lxt", arguments, folder);
}

CommandResult run_lxt2adif(const std::vector<std::string>& arguments, const std::string& folder) {
  return run_converter("lxt2adif", arguments, folder);
}

Started::Started(const std::vector<std::string>& arguments, const std::string& folder) {
  const std::string stem = folder + "/../started-" + std::to_string(::GetCurrentProcessId()) + "-" +
                           std::to_string(++program_runs);
  out_path_ = stem + ".out";
  err_path_ = stem + ".err";
  PROCESS_INFORMATION process{};
  // Only the process handle is kept. After a failed start process_ is left as it was, and the
  // destructor tests it for null.
  if (start_converter("adif2lxt", arguments, folder, stem, process)) {
    ::CloseHandle(process.hThread);
    process_ = process.hProcess;
  }
}

// The program has to be ended and waited for before its outputs are removed: it holds them open
// through handles that do not share deleting.
Started::~Started() {
  if (process_ != nullptr) {
    kill();
    ::WaitForSingleObject(process_, 10000);
    ::CloseHandle(process_);
  }
  std::error_code ignored;
  std::filesystem::remove(native(out_path_), ignored);
  std::filesystem::remove(native(err_path_), ignored);
}

std::string Started::out() const { return read_file(out_path_); }

std::string Started::err() const { return read_file(err_path_); }

// The exit code is then 9, while a killed program elsewhere gives the status 137.
void Started::kill() { ::TerminateProcess(process_, 9); }

// Waits for the program's end, but kills it once the seconds are over. The outputs are read only
// after that.
CommandResult Started::wait(int seconds) {
  CommandResult result;
  if (::WaitForSingleObject(process_, static_cast<DWORD>(seconds) * 1000) != WAIT_OBJECT_0) {
    kill();
    ::WaitForSingleObject(process_, 10000);
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process_, &code);
  ::CloseHandle(process_);
  // Tells the destructor that the handle is closed already; without it the handle would be used
  // again there.
  process_ = nullptr;
  result.status = static_cast<int>(code);
  result.out = read_file(out_path_);
  result.err = read_file(err_path_);
  return result;
}
#else
// Runs a program to its end and gathers its outputs. A status of 126 means the folder could not be
// entered, 127 that the program could not be started. The folder must be an absolute path, as the
// child opens the outputs after changing into it.
CommandResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& folder, const std::vector<std::string>& unset,
                          std::uint64_t file_size_limit) {
  // Named for this run alone: tests run programs from several threads at once.
  const std::string stem = folder + "/../program-" + std::to_string(::getpid()) + "-" + std::to_string(++program_runs);
  const std::string out_path = stem + ".out";
  const std::string err_path = stem + ".err";
  const pid_t child = ::fork();
  if (child == 0) {
    // _exit rather than exit: the child is a copy of the test program and must not run its exit
    // handlers or flush its buffers a second time.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Done in the child, so the test program's own environment stays whole.
    for (const std::string& name : unset) ::unsetenv(name.c_str());
    if (file_size_limit > 0) {
      const rlimit limit{file_size_limit, file_size_limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // The signal's default would kill the program at the limit. Ignoring it lasts through execv,
      // so the program's write fails with an error instead, which it can report.
      std::signal(SIGXFSZ, SIG_IGN);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  CommandResult result;
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  // A program ended by a signal gets 128 plus its number, as shells report it: signal 9 gives 137.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return result;
}

CommandResult run_adif2lxt(const std::vector<std::string>& arguments, const std::string& folder,
                           std::uint64_t file_size_limit) {
  return run_program(ADIF2LXT_PATH, arguments, folder, {}, file_size_limit);
}

// Returns as soon as the child is forked. A start that fails is therefore seen only later, as
// status 126 or 127 from wait().
Started::Started(const std::vector<std::string>& arguments, const std::string& folder) {
  const std::string stem = folder + "/../started-" + std::to_string(::getpid()) + "-" + std::to_string(++program_runs);
  out_path_ = stem + ".out";
  err_path_ = stem + ".err";
  pid_ = ::fork();
  if (pid_ == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::dup2(::open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    ::dup2(::open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    std::vector<char*> argv{const_cast<char*>(ADIF2LXT_PATH)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ADIF2LXT_PATH, argv.data());
    ::_exit(127);
  }
}

Started::~Started() {
  // After wait() pid_ is -1, which ::kill takes for every process the user may signal, so the
  // check must stay. The waitpid that follows leaves no zombie behind.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::unlink(out_path_.c_str());
  ::unlink(err_path_.c_str());
}

// May be asked while the program runs, and gives what it has written to the file so far.
std::string Started::out() const { return read_file(out_path_); }

std::string Started::err() const { return read_file(err_path_); }

// To be called before wait(), while pid_ still names the child.
void Started::signal(int number) { ::kill(pid_, number); }

void Started::kill() { ::kill(pid_, SIGKILL); }

CommandResult Started::wait(int seconds) {
  CommandResult result;
  int wait_status = 0;
  // Asks every 10 ms without blocking, so a hundred rounds make a second: 5 seconds are 500
  // rounds, after which the program is killed and its status is 137.
  for (int waited = 0; ::waitpid(pid_, &wait_status, WNOHANG) == 0; ++waited) {
    if (waited == seconds * 100) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &wait_status, 0);
      break;
    }
    ::usleep(10000);
  }
  // The child is collected and its number may be given to another process, so the destructor must
  // not signal it any more.
  pid_ = -1;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result.out = read_file(out_path_);
  result.err = read_file(err_path_);
  return result;
}

CommandResult run_lxt2adif(const std::vector<std::string>& arguments, const std::string& folder) {
  return run_program(LXT2ADIF_PATH, arguments, folder);
}
#endif

// Writes the highest byte first: 0x0102 in 4 bytes gives 00 00 01 02. The size may be at most 8,
// the bytes of the value. Returning the datagram lets calls be chained.
Datagram& Datagram::number(std::uint64_t value, int size) {
  for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
  return *this;
}

// The length goes first, in 4 bytes, counted in bytes and not letters: "ab" gives 00 00 00 02 61
// 62. An empty text is a length of 0, which differs from null().
Datagram& Datagram::text(const std::string& value) {
  number(value.size(), 4);
  bytes.insert(bytes.end(), value.begin(), value.end());
  return *this;
}

// A length with all bits set and no bytes after it, as Qt's data streams write a null byte array.
Datagram& Datagram::null() { return number(0xffffffff, 4); }

// Takes 13 bytes: 8 for the day, 4 for the time and 1 for the kind. Kind 2 adds a number of 4
// bytes, which makes 17.
Datagram& Datagram::date_time(std::int64_t julian_day, std::uint32_t milliseconds, int time_kind) {
  number(static_cast<std::uint64_t>(julian_day), 8).number(milliseconds, 4).number(static_cast<unsigned>(time_kind), 1);
  if (time_kind == 2) number(3600, 4);
  return *this;
}

// Drops the end, for tests of a datagram that breaks off; a size beyond the present one would add
// zero bytes instead.
Datagram& Datagram::cut(std::size_t size) {
  bytes.resize(size);
  return *this;
}

// The order on the wire is magic, schema, type, then the id, not the order of the parameters.
Datagram Datagram::header(std::uint32_t type, std::uint32_t schema, std::uint32_t magic, const std::string& id) {
  Datagram d;
  d.number(magic, 4).number(schema, 4).number(type, 4).text(id);
  return d;
}

Datagram Datagram::logged_adif(const std::string& adif, const std::string& id) {
  return header(12, 3, 0xadbccbda, id).text(adif);
}

namespace {

// The loopback's address, `port`, as a socket takes it.
sockaddr_in loopback(std::uint16_t port) {
  // Zeroed first, so the fields not set here hold no chance values. Port and address go in network
  // byte order.
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return at;
}

#ifdef _WIN32
using Socket = SOCKET;
void close_socket(Socket s) { ::closesocket(s); }
Socket open_udp() {
  // Windows needs its sockets started before the first use. A static's initialiser runs once, also
  // when several threads come here together.
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
  return ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
}
#else
using Socket = int;
void close_socket(Socket s) { ::close(s); }
Socket open_udp() { return ::socket(AF_INET, SOCK_DGRAM, 0); }
#endif

}  // namespace

// Nothing tells the sender whether the datagram arrived, so a test has to look at the receiver.
void send_datagram(std::uint16_t port, const Datagram& datagram) {
  const Socket s = open_udp();
  const sockaddr_in at = loopback(port);
  ::sendto(s, reinterpret_cast<const char*>(datagram.bytes.data()), static_cast<int>(datagram.bytes.size()), 0,
           reinterpret_cast<const sockaddr*>(&at), sizeof at);
  close_socket(s);
}

// One socket sends them all, so they come from one port, as from a single program. Separate calls
// of send_datagram open a new socket each time.
void send_datagrams(std::uint16_t port, const std::vector<Datagram>& datagrams) {
  const Socket s = open_udp();
  const sockaddr_in at = loopback(port);
  for (const Datagram& datagram : datagrams)
    ::sendto(s, reinterpret_cast<const char*>(datagram.bytes.data()), static_cast<int>(datagram.bytes.size()), 0,
             reinterpret_cast<const sockaddr*>(&at), sizeof at);
  close_socket(s);
}

std::uint16_t free_udp_port() {
  const Socket s = open_udp();
  // Port 0 asks the system to pick a free one, which getsockname then tells.
  sockaddr_in at = loopback(0);
  ::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at);
  socklen_t size = sizeof at;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &size);
  // Closed so that the test can take the port itself. From here on nothing reserves it.
  close_socket(s);
  return ntohs(at.sin_port);
}

}  // namespace test_support

namespace engine {

// GoogleTest finds this by the record's namespace, so it has to stand in engine; a failed
// comparison then shows names and values. Empty fields are printed too.
void PrintTo(const Record& record, std::ostream* out) {
  for (std::size_t i = 0; i < kFieldCount; ++i) *out << (i == 0 ? "" : " ") << kFieldNames[i] << "=\"" << record.value(i).view() << '"';
}

}  // namespace engine
