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
  worker_.wait();  // before the blocks it reads into go
  if (fd_ >= 0) ::close(fd_);
}

void InputFile::read_raw(std::uint64_t position, std::size_t wanted) {
  length_ = 0;
  ReadAhead got;
  if (ReadAhead& next = ahead_[next_ahead_]; next.started) {
    worker_.wait_for(next.ticket);
    next.started = false;
    const std::uint64_t next_end = next.position + static_cast<std::uint64_t>(std::max<ssize_t>(next.bytes, 0));
    if (position >= next.position && position < next_end && (position + wanted <= next_end || next_end >= size_)) {
      std::swap(buffer_, next.data);  // what is wanted has been read already
      got.position = next.position;
      got.bytes = next.bytes;
      got.check = next.check;
      next_ahead_ = (next_ahead_ + 1) % kAhead;
    } else {  // reading has left the order of the blocks read ahead: they are dropped
      worker_.wait();
      for (ReadAhead& ahead : ahead_) ahead.started = false;
    }
  }
  if (got.position > position) {  // not read ahead (or that read failed: it is tried again here)
    got.position = position;
    got.bytes = read_block(buffer_.get(), position);
    got.error = errno;
  }
  if (got.bytes < 0) throw_io_error("Błąd odczytu pliku " + quoted(path_), got.error);
  if (got.bytes == 0)
    throw IoError("Plik " + quoted(path_) +
                  " zmienił się podczas odczytu: inny program go skrócił. Konwersję przerwano.");
  start_ = got.position;
  length_ = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(got.bytes), size_ - start_));
  ready_check_ = got.check;
}

// Reads the next blocks beside the conversion, when the buffer is large
// enough for that to pay, and checks them from where checking has got. Each
// starts a little before the one before it ends, so that a look back over a
// few bytes finds them there too.
void InputFile::read_ahead() {
  if (capacity_ < kReadAheadFrom) return;
  const std::size_t step = capacity_ - std::min(capacity_ / 4, kLookBack);  // from one block to the next
  std::uint64_t at = start_ + length_ - std::min({length_, capacity_ / 4, kLookBack});
  bool after_job = false;  // a block before this one is read ahead too
  for (std::size_t k = 0; k < kAhead; ++k) {
    ReadAhead& ahead = ahead_[(next_ahead_ + k) % kAhead];
    if (ahead.started) {
      at = ahead.position + step;  // it is read whole, unless the file ends in it
      after_job = true;
      continue;
    }
    if (at >= end_) return;
    if (!ahead.data) ahead.data = std::make_unique<unsigned char[]>(capacity_ + kReadAhead);
    ahead.position = at;
    ahead.bytes = 0;
    ahead.error = 0;
    ahead.check = BlockCheck{};
    ahead.started = true;
    // Checking goes on from where the block before left it: the caller's
    // state for the first block, the worker's own after that.
    const CheckState base{checked_, valid_utf8_, checked_ >= end_, true};
    ahead.ticket = worker_.start([this, &ahead, after_job, base] {
      if (!after_job) check_state_ = base;
      const std::uint64_t block = ahead.position;
      ahead.bytes = read_block(ahead.data.get(), block);
      ahead.error = errno;
      CheckState& state = check_state_;
      if (!state.known || state.ended) return;
      if (ahead.bytes <= 0 || state.checked < block || state.checked - block >= static_cast<std::uint64_t>(ahead.bytes)) {
        state.known = false;  // the caller checks from here on
        return;
      }
      const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(ahead.bytes), size_ - block));
      const auto from = static_cast<std::size_t>(state.checked - block);
      ahead.check = check_block(ahead.data.get(), from, length, state.utf8, block + length >= size_);
      state.checked = block + checked_to(ahead.check, length, state.utf8);
      state.ended = ahead.check.ctrl_z != kNone;
      state.utf8 = state.utf8 && ahead.check.utf8.valid;
    });
    at += step;
    after_job = true;
  }
}

InputFile::BlockCheck InputFile::check_block(const unsigned char* data, std::size_t from, std::size_t length, bool utf8,
                                             bool ends_file) {
  BlockCheck check;
  check.done = true;
  check.from = from;
  std::size_t n = length;
  if (const void* z = std::memchr(data + from, kCtrlZ, n - from)) {
    check.ctrl_z = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - data);
    n = check.ctrl_z;
  }
  if (utf8) check.utf8 = check_utf8(data + from, n - from, /*more_follows=*/check.ctrl_z == kNone && !ends_file);
  return check;
}

std::size_t InputFile::checked_to(const BlockCheck& check, std::size_t length, bool utf8) {
  if (check.ctrl_z != kNone) return check.ctrl_z;
  // A character cut by the block's end waits for the next block.
  if (utf8 && check.utf8.valid) return check.from + check.utf8.checked;
  return length;
}

ssize_t InputFile::read_block(unsigned char* into, std::uint64_t position) const {
  ssize_t got;
  do {
    got = ::pread(fd_, into, capacity_, static_cast<off_t>(position));
  } while (got < 0 && errno == EINTR);
  return got;
}

void InputFile::check_buffer() {
  const BlockCheck ready = ready_check_;
  ready_check_ = BlockCheck{};
  if (checked_ < start_ || checked_ >= start_ + length_ || checked_ >= end_) return;
  const auto i = static_cast<std::size_t>(checked_ - start_);
  // Mostly the block was checked as it was read ahead.
  const BlockCheck check = ready.done && ready.from == i
                               ? ready
                               : check_block(buffer_.get(), i, length_, valid_utf8_, start_ + length_ >= size_);
  checked_ = start_ + checked_to(check, length_, valid_utf8_);
  if (check.ctrl_z != kNone) {
    end_ = start_ + check.ctrl_z;
    length_ = check.ctrl_z;  // nothing from the Ctrl-Z on is ever given out
  }
  if (valid_utf8_) {
    valid_utf8_ = check.utf8.valid;
    high_byte_ = high_byte_ || check.utf8.high;
  }
}

void InputFile::check_through(std::uint64_t position) {
  position = std::min(position, size_);
  while (checked_ < position && checked_ < end_) {
    read_raw(checked_, 1);
    check_buffer();
    read_ahead();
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
  read_raw(position, wanted);
  check_buffer();
  read_ahead();
  length_ = static_cast<std::size_t>(std::min<std::uint64_t>(length_, end_ - start_));
  const std::size_t offset = static_cast<std::size_t>(position - start_);
  return {buffer_.get() + offset, length_ - offset};
}

void InputFile::close() {
  if (fd_ < 0) return;
  worker_.wait();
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
  buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
}

AtomicOutputFile::~AtomicOutputFile() { discard(); }

void AtomicOutputFile::discard() noexcept {
  worker_.wait();
  syncer_.wait();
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
  finish_writing();
  syncer_.wait();
  synced_ = 0;
  used_ = 0;
  written_ = 0;
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
    throw_io_error("Błąd zapisu pliku " + quoted(path_), errno);
}

int AtomicOutputFile::write_block(const char* data, std::size_t size) const {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(fd_, data + done, size - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (put == 0) return ENOSPC;
    done += static_cast<std::size_t>(put);
  }
  return 0;
}

void AtomicOutputFile::finish_writing() {
  worker_.wait();
  if (const int error = write_error_; error != 0) {
    write_error_ = 0;
    throw_io_error("Błąd zapisu pliku " + quoted(path_), error);
  }
}

// The full buffer goes to the worker, which writes it out while the next
// one is filled; a write that failed is reported here, a block later.
void AtomicOutputFile::flush_buffer() {
  finish_writing();
  if (used_ == 0) return;
  std::swap(buffer_, spare_);
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
  const std::size_t size = used_;
  const std::uint64_t at = written_;
  written_ += size;
  used_ = 0;
  worker_.start([this, size] { write_error_ = write_block(spare_.get(), size); });
  // Now and then, what is written so far is put on the disk beside the
  // conversion, so that the sync at the end has little left to do.
  if (written_ - synced_ >= kSyncEvery && syncer_.idle()) {
    synced_ = at;  // the blocks before this one are written out
    syncer_.start([this] {
      if (::fdatasync(fd_) != 0 && sync_error_ == 0) sync_error_ = errno;
    });
  }
}

void AtomicOutputFile::commit() {
  flush_buffer();
  finish_writing();
  syncer_.wait();
  // A sync's failure is told only once: one beside the conversion counts too.
  if (sync_error_ != 0) throw_io_error("Błąd zapisu pliku " + quoted(path_), sync_error_);
  if (::fdatasync(fd_) != 0) throw_io_error("Błąd zapisu pliku " + quoted(path_), errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw_io_error("Błąd zapisu pliku " + quoted(path_), errno);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0)
    throw_io_error("Nie można zapisać pliku " + quoted(path_), errno);
  temporary_.clear();
}

}  // namespace engine
