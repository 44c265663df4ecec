// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include <string>
#include <vector>

#include "cli/run_cli.h"

#ifdef _WIN32
#include <windows.h>

#include <ostream>

#include "cli/windows_console.h"
#include "engine/utf16.h"

// The arguments arrive in UTF-16, so that any name, Polish letters and all,
// reaches the engine whole, in UTF-8.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(engine::from_wide(argv[i]));
  cli::WindowsOutput out_buffer(STD_OUTPUT_HANDLE), err_buffer(STD_ERROR_HANDLE);
  std::ostream out(&out_buffer), err(&err_buffer);
  const int status = cli::run_cli(TORVANE_CLI_PROGRAM, arguments, out, err);
  out.flush();
  err.flush();
  return status;
}
#else
#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
  // A file size limit then fails the write with a message instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  return cli::run_cli(TORVANE_CLI_PROGRAM, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
#endif
