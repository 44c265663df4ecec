// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_CLI_WINDOWS_CONSOLE_H
#define TORVANE_CLI_WINDOWS_CONSOLE_H

#include <streambuf>
#include <string>

namespace cli {

/// Standard output or standard error of a Windows program, taking UTF-8. A
/// console is given the text through WriteConsoleW, so that Polish letters
/// show right whatever its code page; a file or a pipe gets the UTF-8 bytes
/// as they are (no CR added). Written out at every flush.
class WindowsOutput : public std::streambuf {
 public:
  /// `which` is STD_OUTPUT_HANDLE or STD_ERROR_HANDLE.
  explicit WindowsOutput(unsigned long which);
  ~WindowsOutput() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  void* handle_;
  bool console_;
  std::string pending_;
};

}  // namespace cli

#endif  // TORVANE_CLI_WINDOWS_CONSOLE_H
