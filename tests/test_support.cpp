#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/adif_reader.h"
#include "engine/encoding.h"
#include "engine/file.h"
#include "engine/line_builder.h"
#include "tests/source_scan.h"

namespace test_support {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/torvane-test-XXXXXX";
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::vector<std::string> TempDir::listing() const {
  std::vector<std::string> names;
  DIR* dir = ::opendir(path_.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string repeated(const std::string& text, std::size_t size) {
  std::string result;
  while (result.size() < size) result += text;
  return result;
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool is_directory(const std::string& path) { return std::filesystem::is_directory(path); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

ReadResult read_with_buffer(const std::string& path, std::size_t buffer_size,
                            engine::AdifReader::Encoding encoding = engine::AdifReader::Encoding::Undecided) {
  engine::InputFile input(path, buffer_size);
  engine::AdifReader reader(input, encoding);
  ReadResult result;
  reader.read_all([&](const engine::Record& record) { result.records.push_back(record); },
                  [&] { result.records.clear(); });
  // The encoding as a check of the whole file alone tells it.
  engine::InputFile again(path, buffer_size);
  result.utf8 = scan_source(again).utf8;
  return result;
}

}  // namespace

ReadResult read_adif(const std::string& adif) {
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
    for (std::size_t i = 0; i < whole.records.size() && i < other.records.size(); ++i)
      EXPECT_EQ(whole.records[i], other.records[i]) << "record " << i;
  }
  return whole;
}

std::vector<std::string> convert_adif(const std::string& adif) {
  std::vector<std::string> lines;
  for (const engine::Record& record : read_adif(adif).records) lines.push_back(engine::build_line(record));
  return lines;
}

engine::Record make_record(const std::vector<std::pair<engine::Field, std::string>>& values) {
  engine::Record record;
  for (const auto& [field, value] : values) record.set(field, value);
  return record;
}

void RecordingSurroundings::create_progress() {
  calls.push_back("create");
  last_position = 0;
}
void RecordingSurroundings::set_progress_maximum(std::uint64_t maximum) {
  calls.push_back("maximum " + std::to_string(maximum));
}
void RecordingSurroundings::show_progress() { calls.push_back("show"); }
void RecordingSurroundings::set_progress_position(std::uint64_t position) {
  ++positions;
  if (position != last_position) calls.push_back("position " + std::to_string(position));
  last_position = position;
}
void RecordingSurroundings::repaint_progress() {}
void RecordingSurroundings::close_progress() noexcept { calls.push_back("close"); }
void RecordingSurroundings::message_box(const std::string& text, const std::string& caption, engine::Icon icon) {
  calls.push_back("box " + caption + "|" + (icon == engine::Icon::Error ? "error" : "information") + "|" + text);
}

CommandResult run_adif2lxt(const std::vector<std::string>& arguments, const std::string& folder,
                           std::uint64_t file_size_limit) {
  const std::string out_path = folder + "/../adif2lxt-" + std::to_string(::getpid()) + ".out";
  const std::string err_path = folder + "/../adif2lxt-" + std::to_string(::getpid()) + ".err";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (file_size_limit > 0) {
      const rlimit limit{file_size_limit, file_size_limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::signal(SIGXFSZ, SIG_IGN);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(ADIF2LXT_PATH));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ADIF2LXT_PATH, argv.data());
    ::_exit(127);
  }
  CommandResult result;
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return result;
}

}  // namespace test_support

namespace engine {

void PrintTo(const Record& record, std::ostream* out) {
  for (std::size_t i = 0; i < kFieldCount; ++i) *out << (i == 0 ? "" : " ") << kFieldNames[i] << "=\"" << record.value(i) << '"';
}

}  // namespace engine
