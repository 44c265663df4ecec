// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/atomic_output.h"

#include <cstring>

#include "engine/buffers.h"
#include "engine/file_paths.h"
#include "engine/io_error.h"

namespace engine {

AtomicOutputFile::AtomicOutputFile(const std::string& path, std::size_t buffer_size)
    : path_(path), capacity_(buffer_size) {
  std::string folder = folder_of(path);
  if (!platform::is_separator(folder.back()) && folder.size() != platform::drive_end(folder)) folder += '/';
  start_ = folder + std::string(platform::kTemporaryStart);
  platform::remove_leftovers(start_);  // of runs killed in the middle
  platform::FileHandle file = platform::kNoFile;
  if (const platform::ErrorCode error = platform::create_temporary(start_, temporary_.path, file); error != 0)
    throw_io_error(FileStep::Create, path, error);
  file_ = platform::OwnedFile(file);  // owned, and so closed and removed, before anything can fail
  buffer_ = new_buffer<char>(capacity_);
}

AtomicOutputFile::~AtomicOutputFile() { discard(); }

void AtomicOutputFile::discard() noexcept {
  worker_.wait();
  syncer_.wait();
  file_.reset();
  if (!temporary_.path.empty()) {
    platform::remove_file(temporary_.path);
    temporary_.path.clear();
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

void AtomicOutputFile::copy_permissions_from(platform::FileHandle like) {
  if (const platform::ErrorCode error = platform::copy_permissions(like, file_.get()); error != 0)
    throw_io_error(FileStep::Create, path_, error);
}

void AtomicOutputFile::rewind() {
  finish_writing();
  syncer_.wait();
  synced_ = 0;
  used_ = 0;
  written_ = 0;
  if (const platform::ErrorCode error = platform::make_empty(file_.get()); error != 0)
    throw_io_error(FileStep::Write, path_, error);
}

void AtomicOutputFile::finish_writing() {
  worker_.wait();
  if (const int error = write_error_; error != 0) {
    write_error_ = 0;
    throw_io_error(FileStep::Write, path_, error);
  }
}

// The full buffer goes to the worker, which writes it out while the next
// one is filled; a write that failed is reported here, a block later.
void AtomicOutputFile::flush_buffer() {
  finish_writing();
  if (used_ == 0) return;
  std::swap(buffer_, spare_);
  if (!buffer_) buffer_ = new_buffer<char>(capacity_);
  const std::size_t size = used_;
  const std::uint64_t at = written_;
  written_ += size;
  used_ = 0;
  worker_.start([this, size] { write_error_ = platform::write_all(file_.get(), spare_.get(), size); });
  // Now and then, what is written so far is put on the disk beside the
  // conversion, so that the sync at the end has little left to do.
  if (written_ - synced_ >= kSyncEvery && syncer_.idle()) {
    synced_ = at;  // the blocks before this one are written out
    syncer_.start([this] {
      if (const platform::ErrorCode error = platform::sync_data(file_.get()); error != 0 && sync_error_ == 0)
        sync_error_ = error;
    });
  }
}

void AtomicOutputFile::commit() {
  flush_buffer();
  finish_writing();
  syncer_.wait();
  // A sync's failure is told only once: one beside the conversion counts too.
  if (sync_error_ != 0) throw_io_error(FileStep::Write, path_, sync_error_);
  if (const platform::ErrorCode error = platform::sync_data(file_.get()); error != 0)
    throw_io_error(FileStep::Write, path_, error);
  // Named only now, where it had no name, and held until it has replaced the
  // output where the system lets a file be renamed while open.
  if (const platform::ErrorCode error = platform::name_temporary(start_, file_.get(), temporary_.path); error != 0)
    throw_io_error(FileStep::Replace, path_, error);
  if (!platform::kRenameWhileOpen)
    if (const platform::ErrorCode error = file_.close(); error != 0) throw_io_error(FileStep::Write, path_, error);
  if (const platform::ErrorCode error = platform::replace_file(temporary_.path, path_); error != 0)
    throw_io_error(FileStep::Replace, path_, error);
  temporary_.path.clear();
  file_.reset();  // the data is synced and in its place: closing loses nothing

  // The new name on the disk too: after a power cut the folder holds the new
  // log or the earlier one, never neither.
  if (const platform::ErrorCode error = platform::sync_folder(folder_of(path_)); error != 0)
    throw_io_error(FileStep::NameNotSynced, path_, error);
}

}  // namespace engine
