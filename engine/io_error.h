// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_IO_ERROR_H
#define TORVANE_ENGINE_IO_ERROR_H

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

/// Why the system refused a file operation, as far as we tell reasons apart;
/// the frontends word each one.
enum class SystemError : std::uint8_t {
  None,  ///< no system call failed: the step itself says what went wrong
  NoSuchFile,
  NoSuchFolder,
  AccessDenied,
  SharingViolation,   ///< another program has the file open (Windows)
  LockViolation,      ///< another program locked a part of it (Windows)
  DiskFull,
  QuotaExceeded,
  FileTooLarge,
  ReadOnlyDisk,
  ReadOnlyFile,       ///< the file's read-only attribute (Windows)
  WriteProtected,
  IoDevice,
  NameTooLong,
  InvalidName,
  NotAFolder,
  IsAFolder,
  TooManyLinks,
  TooManyOpenFiles,
  OutOfMemory,
  Busy,
  InUse,
  CrossDevice,
  AlreadyExists,
  NetPathNotFound,
  NetConnectionLost,
  NotReady,
  NoDevice,
  Stale,
  Interrupted,
  Other,  ///< told only by the system's own words
};

/// The system's reason for a failure: its kind, and for Other the system's
/// own words (in its language) and, where the system numbers its errors
/// for users (Windows), the number.
struct SystemReason {
  SystemError kind = SystemError::None;
  std::string words;
  bool numbered = false;
  unsigned long code = 0;
};

/// What a run was doing with a file when it failed.
enum class FileStep : std::uint8_t {
  Check,           ///< looking whether a path is a regular file
  Open,            ///< opening a source
  NotRegular,      ///< a source opened that is no regular file
  Read,
  Shortened,       ///< the source grew shorter while it was read
  Close,           ///< closing a source
  Create,          ///< creating the output's temporary file
  Write,           ///< writing the output, syncing it, closing it
  Replace,         ///< renaming the temporary file over the output's name
  NameNotSynced,   ///< written and renamed, but the folder's sync failed
  NameIsStream,    ///< a name with a colon past the drive: a stream of another file on Windows
  SourceIsOutput,  ///< the source is the very file its output would replace
  OutputIsFolder,  ///< a folder stands at the output's name
  KeptChanging,    ///< appending: another program changed the log each time it was read
};

/// A failed file operation, as data: the step, the file, and the system's
/// reason where it gave one.
struct FileFailure {
  FileStep step = FileStep::Open;
  std::string path;
  std::string other_path;  ///< SourceIsOutput: the output's name
  SystemReason reason;
};

/// A failed file operation, thrown. what() is a short text for developers;
/// what the user reads is made of failure() by the frontend.
class IoError : public std::runtime_error {
 public:
  explicit IoError(FileFailure failure);
  const FileFailure& failure() const { return failure_; }

 private:
  FileFailure failure_;
};

/// Throws the IoError of `step` on `path` with the system's reason for
/// `error` (errno, or a Windows error code; 0: none).
[[noreturn]] void throw_io_error(FileStep step, const std::string& path, int error = 0);

}  // namespace engine

#endif  // TORVANE_ENGINE_IO_ERROR_H
