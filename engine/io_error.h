// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_IO_ERROR_H
#define TORVANE_ENGINE_IO_ERROR_H

#include <stdexcept>
#include <string>

namespace engine {

/// A failed file operation. The text is a whole Polish sentence meant for the
/// user: it names the file, says what went wrong and, where the system gave
/// one, its reason.
class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& text) : std::runtime_error(text) {}
};

/// `"` + path + `"`, as every message quotes a file.
std::string quoted(const std::string& path);

/// Throws an IoError whose text is `what` + ": " + the system's reason for
/// `error` (errno, or a Windows error code) in Polish + ".".
[[noreturn]] void throw_io_error(const std::string& what, int error);

}  // namespace engine

#endif  // TORVANE_ENGINE_IO_ERROR_H
