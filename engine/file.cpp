#include "engine/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "engine/encoding.h"
#include "engine/io_error.h"

namespace engine {
namespace {

constexpr unsigned char kCtrlZ = 26;

bool is_separator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// The permissions a new file gets from open(): 0666 less the umask.
mode_t usual_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool regular_file_exists(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw_io_error("Nie można sprawdzić pliku " + quoted(path), errno);
  }
  return S_ISREG(st.st_mode);
}

bool identity_of(const std::string& path, FileIdentity& out) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  out = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::size_t file_name_start(const std::string& path) {
  std::size_t start = path.size();
  while (start > 0 && !is_separator(path[start - 1])) --start;
  return start;
}

std::string folder_of(const std::string& path) {
  const std::size_t end = file_name_start(path);
  return end == 0 ? std::string(".") : path.substr(0, end);
}

InputFile::InputFile(const std::string& path, std::size_t buffer_size)
    : path_(path), capacity_(std::max(buffer_size, kSmallestBuffer)) {
  // Not blocking, so that a pipe put in the file's place cannot stall the open.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) throw_io_error("Nie można otworzyć pliku " + quoted(path), errno);
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    const int error = errno;
    ::close(fd_);
    throw_io_error("Nie można otworzyć pliku " + quoted(path), error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw IoError("Nie można otworzyć pliku " + quoted(path) + ": to nie jest zwykły plik.");
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  end_ = size_;
  identity_ = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  // Spare bytes past the end, so that short names can be read a word at a time.
  buffer_ = std::make_unique<unsigned char[]>(capacity_ + kReadAhead);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void InputFile::read_raw(std::uint64_t position) {
  ssize_t got;
  do {
    got = ::pread(fd_, buffer_.get(), capacity_, static_cast<off_t>(position));
  } while (got < 0 && errno == EINTR);
  length_ = 0;
  if (got < 0) throw_io_error("Błąd odczytu pliku " + quoted(path_), errno);
  if (got == 0)
    throw IoError("Plik " + quoted(path_) +
                  " zmienił się podczas odczytu: inny program go skrócił. Konwersję przerwano.");
  start_ = position;
  length_ = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(got), size_ - position));
}

void InputFile::check_buffer() {
  if (checked_ < start_ || checked_ >= start_ + length_ || checked_ >= end_) return;
  const unsigned char* const data = buffer_.get();
  std::size_t i = static_cast<std::size_t>(checked_ - start_);
  std::size_t n = length_;
  bool cut = false;
  if (const void* z = std::memchr(data + i, kCtrlZ, n - i)) {
    n = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - data);
    end_ = start_ + n;
    length_ = n;  // nothing from the Ctrl-Z on is ever given out
    cut = true;
  }
  if (valid_utf8_) {
    const Utf8Check check = check_utf8(data + i, n - i, /*more_follows=*/!cut && start_ + length_ < size_);
    valid_utf8_ = check.valid;
    high_byte_ = high_byte_ || check.high;
    if (check.valid) n = i + check.checked;  // a character cut by the buffer's end waits for the next
  }
  checked_ = start_ + n;
  if (cut) checked_ = end_;
}

void InputFile::check_through(std::uint64_t position) {
  position = std::min(position, size_);
  while (checked_ < position && checked_ < end_) {
    read_raw(checked_);
    check_buffer();
  }
}

InputFile::Chunk InputFile::load(std::uint64_t position, std::size_t wanted) {
  if (position > checked_) check_through(position);
  if (position >= end_) return {buffer_.get(), 0};
  if (position >= start_ && position - start_ < length_ && length_ - (position - start_) >= wanted) {
    // Checking on read it in already.
    const std::size_t offset = static_cast<std::size_t>(position - start_);
    length_ = static_cast<std::size_t>(std::min<std::uint64_t>(length_, end_ - start_));
    return {buffer_.get() + offset, length_ - offset};
  }
  read_raw(position);
  check_buffer();
  length_ = static_cast<std::size_t>(std::min<std::uint64_t>(length_, end_ - start_));
  return {buffer_.get(), length_};
}

void InputFile::close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw_io_error("Błąd przy zamykaniu pliku " + quoted(path_), errno);
}

AtomicOutputFile::AtomicOutputFile(const std::string& path, std::size_t buffer_size)
    : path_(path), capacity_(buffer_size) {
  std::string folder = folder_of(path);
  if (!is_separator(folder.back())) folder += '/';
  temporary_ = folder + ".torvane-XXXXXX";
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) throw_io_error("Nie można utworzyć pliku " + quoted(path), errno);
  if (::fchmod(fd_, usual_file_mode()) != 0) {
    const int error = errno;
    discard();
    throw_io_error("Nie można utworzyć pliku " + quoted(path), error);
  }
  buffer_ = std::make_unique<char[]>(capacity_);
}

AtomicOutputFile::~AtomicOutputFile() { discard(); }

void AtomicOutputFile::discard() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

void AtomicOutputFile::write(const char* data, std::size_t n) {
  while (n > 0) {
    if (used_ == capacity_) flush_buffer();
    const std::size_t part = std::min(n, capacity_ - used_);
    std::memcpy(buffer_.get() + used_, data, part);
    used_ += part;
    data += part;
    n -= part;
  }
}

void AtomicOutputFile::rewind() {
  used_ = 0;
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
    throw_io_error("Błąd zapisu pliku " + quoted(path_), errno);
}

void AtomicOutputFile::flush_buffer() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t put = ::write(fd_, buffer_.get() + done, used_ - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw_io_error("Błąd zapisu pliku " + quoted(path_), errno);
    }
    if (put == 0) throw_io_error("Błąd zapisu pliku " + quoted(path_), ENOSPC);
    done += static_cast<std::size_t>(put);
  }
  used_ = 0;
}

void AtomicOutputFile::commit() {
  flush_buffer();
  if (::fdatasync(fd_) != 0) throw_io_error("Błąd zapisu pliku " + quoted(path_), errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw_io_error("Błąd zapisu pliku " + quoted(path_), errno);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0)
    throw_io_error("Nie można zapisać pliku " + quoted(path_), errno);
  temporary_.clear();
}

}  // namespace engine
