// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/io_error.h"

#include "engine/os_files.h"

namespace engine {

// Carries a failed file step as a thrown exception; the base is initialised first, so what()
// copies the path before the move, giving Read as 3.
IoError::IoError(FileFailure failure)
    : std::runtime_error("file operation " + std::to_string(static_cast<int>(failure.step)) + " failed on " +
                         failure.path),
      failure_(std::move(failure)) {}

void throw_io_error(FileStep step, const std::string& path, int error) {
  FileFailure failure{step, path, {}, {}};
  // With 0, the reason keeps its default kind, None.
  if (error != 0) failure.reason = platform::reason_of(error);
  throw IoError(std::move(failure));
}

}  // namespace engine
