// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_CLI_RUN_CLI_H
#define TORVANE_CLI_RUN_CLI_H

#include <ostream>
#include <string>
#include <vector>

namespace cli {

/// Exit statuses of adif2lxt.
enum ExitStatus : int { kConverted = 0, kFailed = 1, kUsage = 2 };

/// Runs adif2lxt with `arguments` (without the program's name) and returns
/// its exit status.
int run_cli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace cli

#endif  // TORVANE_CLI_RUN_CLI_H
