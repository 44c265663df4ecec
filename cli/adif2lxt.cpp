// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "cli/entry.h"

int TORVANE_CLI_MAIN(int argc, cli::Argument* argv) { return cli::run_main(cli::kAdif2lxt, argc, argv); }
