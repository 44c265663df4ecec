// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "cli/entry.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <ostream>

#include "cli/windows_console.h"
#include "engine/utf16.h"
#else
#include <csignal>
#include <iostream>
#endif

namespace cli {

#ifdef _WIN32
int run_main(const Program& program, int argc, Argument* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(engine::from_wide(argv[i]));
  WindowsOutput out_buffer(STD_OUTPUT_HANDLE), err_buffer(STD_ERROR_HANDLE);
  std::ostream out(&out_buffer), err(&err_buffer);
  const int status = run_cli(program, arguments, out, err);
  out.flush();
  err.flush();
  return status;
}
#else
int run_main(const Program& program, int argc, Argument* argv) {
  // A file size limit then fails the write with a message instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  return run_cli(program, std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
#endif

}  // namespace cli
