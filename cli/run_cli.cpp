// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "cli/run_cli.h"

#include <algorithm>
#include <exception>

#include "cli/console_progress_display.h"
#include "engine/conversion.h"
#include "engine/io_error.h"
#include "engine/log_line.h"
#include "front/failure.h"
#include "front/outcome.h"
#include "front/texts.h"

namespace cli {
namespace {

void report_error(std::ostream& err, const std::string& text) {
  err << front::kErrorPrefix << text << '\n' << std::flush;
}

}  // namespace

const Program kAdif2lxt{front::kAdif2lxtText, engine::Direction::ToLxt};
const Program kLxt2adif{front::kLxt2adifText, engine::Direction::ToAdif};

int run_cli(const Program& program, const std::vector<std::string>& arguments, std::ostream& out,
            std::ostream& err) {
  const front::ConverterText& text = program.text;
  const std::string hint = front::help_hint(text.name);
  ConsoleProgressDisplay console(err);
  std::vector<std::string> files;
  bool quiet = false;
  engine::Options run_options;
  // In the arguments' order: the first usage error ends the call, as --help
  // and --version do.
  for (const front::Argument& argument : front::read_arguments(arguments, front::converter_options(text), true)) {
    if (argument.kind == front::Argument::Kind::File) {
      files.push_back(argument.given);
      continue;
    }
    if (argument.kind == front::Argument::Kind::Error) {
      report_error(err, argument.message + "." + hint);
      return kUsage;
    }
    switch (front::converter_option(text, argument.option)) {
      case front::kSince:
      case front::kUntil: {
        const std::uint32_t date = engine::iso_date(argument.value);
        if (date == 0) {
          report_error(err, front::bad_date_text(argument.value) + hint);
          return kUsage;
        }
        (front::converter_option(text, argument.option) == front::kSince ? run_options.since : run_options.until) =
            date;
        break;
      }
      case front::kAppend: run_options.append = true; break;
      case front::kQuiet: quiet = true; break;
      case front::kHelp: out << front::converter_help(text); return kConverted;
      case front::kVersion: out << front::kVersionText << '\n'; return kConverted;
    }
  }
  if (run_options.since != 0 && run_options.until != 0 && run_options.since > run_options.until) {
    report_error(err, front::kRangeOrderText + hint);
    return kUsage;
  }
  if (files.empty()) {
    err << text.usage << '\n' << hint.substr(1) << '\n';
    return kUsage;
  }
  int status = kConverted;
  for (const std::string& file : files) {
    try {
      const engine::Outcome outcome = engine::convert(file, console, program.direction, run_options);
      const front::Message message = front::outcome_message(outcome);
      if (message.error) {
        report_error(err, message.text);
        status = kFailed;
      } else {
        out << message.text << '\n' << std::flush;
      }
      if (!quiet)
        for (const std::string& line : front::report_lines(outcome))
          err << front::kNotePrefix << front::quoted(file) << ": " << line << '\n' << std::flush;
    } catch (const std::exception& e) {  // a failure on the way out: the words of the windows' report
      report_error(err, front::failure_text(e));
      status = kFailed;
    }
  }
  return status;
}

}  // namespace cli
