// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_CLI_RUN_CLI_H
#define TORVANE_CLI_RUN_CLI_H

#include <ostream>
#include <string>
#include <vector>

#include "engine/conversion.h"
#include "front/converter_texts.h"

namespace cli {

/// Exit statuses of the converters.
enum ExitStatus : int { kConverted = 0, kFailed = 1, kUsage = 2 };

/// A command-line converter: its name, its help and the way it converts.
/// A converter: its texts and options (front/'s), and which way it converts.
struct Program {
  const front::ConverterText& text;
  engine::Direction direction;
};
extern const Program kAdif2lxt;
/// lxt2adif: logs back into ADIF files.
extern const Program kLxt2adif;

/// Runs `program` with `arguments` (without the program's name) and returns
/// its exit status.
int run_cli(const Program& program, const std::vector<std::string>& arguments, std::ostream& out,
            std::ostream& err);

}  // namespace cli

#endif  // TORVANE_CLI_RUN_CLI_H
