// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_CLI_ENTRY_H
#define TORVANE_CLI_ENTRY_H

#include "cli/run_cli.h"

namespace cli {

#ifdef _WIN32
/// A converter's arguments: UTF-16 on Windows (wmain), so that any name,
/// Polish letters and all, reaches the engine whole.
using Argument = wchar_t*;
#define TORVANE_CLI_MAIN wmain
#else
using Argument = char*;
#define TORVANE_CLI_MAIN main
#endif

/// What a converter's main block does: `program` run with the command line's
/// arguments on the console's standard output and error; its exit status.
int run_main(const Program& program, int argc, Argument* argv);

}  // namespace cli

#endif  // TORVANE_CLI_ENTRY_H
