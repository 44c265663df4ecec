// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "cli/run_cli.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "cli/console_progress_display.h"
#include "engine/conversion.h"
#include "engine/io_error.h"
#include "engine/log_line.h"
#include "engine/file_paths.h"
#include "engine/os_waiting.h"
#include "front/failure.h"
#include "front/follow.h"
#include "front/follow_session.h"
#include "front/outcome.h"
#include "front/texts.h"

namespace cli {
namespace {

void report_error(std::ostream& err, const std::string& text) {
  err << front::kErrorPrefix << text << '\n' << std::flush;
}

// The report's "Uwaga:" lines of a run on what `named` names.
void report_notes(const engine::Outcome& outcome, const std::string& named, std::ostream& err) {
  for (const std::string& line : front::report_lines(outcome))
    err << front::kNotePrefix << named << ": " << line << '\n' << std::flush;
}

// Where --udp listens: the text given, and the address it reads as.
struct Udp {
  Udp() { (void)front::read_udp_address(listening.given, listening.address, listening.port); }
  bool on = false;
  front::UdpListening listening{front::kUdpDefault, 0, 0, false};  // WSJT-X's default, read as any given
};

// Follows `files` until a stop is asked for: every line it prints led by the
// local time. With `udp`, WSJT-X's datagrams too.
int follow(const std::vector<std::string>& files, const engine::Options& options, bool quiet, const Udp& udp,
           ConsoleProgressDisplay& console, std::ostream& out, std::ostream& err) {
  engine::platform::ChangeWaiter waiter;  // before any thread: a stop waits for the next wait
  for (const std::string& file : files) waiter.watch(file.substr(0, engine::file_name_start(file)));
  engine::Options stoppable = options;
  stoppable.stop = [&waiter] { return waiter.stop_asked(); };  // a wait for another writer's lock
  front::FollowSession session(files, stoppable);
  engine::platform::Wakeup datagrams;
  if (udp.on) {
    std::string note;
    if (const std::string failure = session.listen(udp.listening, &datagrams, note); !failure.empty()) {
      report_error(err, failure);
      return kFailed;
    }
    if (!note.empty()) err << front::kNotePrefix << note << '\n' << std::flush;
    waiter.watch(datagrams);
  }
  out << front::following_text(session.follower().sources(), options.log) << '\n' << std::flush;
  session.quiet().waiting = [&err](const std::string& path) {
    err << front::local_time_text() << " " << front::waiting_text(path) << '\n' << std::flush;
  };
  const auto tell = [&](const front::FollowEvent& event, bool timed) {
    using Kind = front::FollowEvent::Kind;
    const std::string time = timed ? front::local_time_text() + " " : "";
    switch (event.kind) {
      case Kind::None: return;
      case Kind::Waiting: out << time << event.text << '\n' << std::flush; return;
      case Kind::Failed: err << time << front::kErrorPrefix << event.text << '\n' << std::flush; return;
      case Kind::Note: err << time << front::kNotePrefix << event.text << '\n' << std::flush; return;
      case Kind::Added:
        out << time << event.text << '\n' << std::flush;
        if (!quiet)
          report_notes(event.outcome,
                       event.datagrams ? front::datagram_name(event.sender) : front::quoted(event.source), err);
        return;
      case Kind::Outcome: {
        const front::Message message = front::outcome_message(event.outcome);
        (message.error ? err : out) << time << (message.error ? front::kErrorPrefix : "")
                                    << (event.text.empty() ? message.text : event.text) << '\n' << std::flush;
        if (!quiet) report_notes(event.outcome, front::quoted(event.source), err);
        return;
      }
    }
  };
  // Every source's first run in their order; one that is no file to follow
  // (or a log refused) ends it all, as a wrong name on the line does.
  bool ends = false;
  for (const front::FollowEvent& first : session.first(console, front::FollowClock::now())) {
    tell(first, true);
    ends = ends || (first.kind == front::FollowEvent::Kind::Failed && front::Follower::ends_following(first.outcome));
  }
  if (ends) return kFailed;
  using Wake = engine::platform::ChangeWaiter::Wake;
  for (Wake wake; (wake = waiter.wait(session.wait_milliseconds(front::FollowClock::now()))) != Wake::Stop;) {
    if (wake == Wake::Datagram) datagrams.clear();  // before they are taken: those that come after wake it again
    for (const front::FollowEvent& event : session.step(front::FollowClock::now())) tell(event, true);
  }
  for (const front::FollowEvent& event : session.finish()) tell(event, false);
  return session.not_written() > 0 ? kFailed : kConverted;
}

// Tells what became of a run's source: its summary or failure, and its notes.
bool tell_outcome(const engine::Outcome& outcome, bool quiet, std::ostream& out, std::ostream& err) {
  const front::Message message = front::outcome_message(outcome);
  if (message.error)
    report_error(err, message.text);
  else
    out << message.text << '\n' << std::flush;
  if (!quiet) report_notes(outcome, front::quoted(outcome.source_path), err);
  return !message.error;
}

// The runs of a call: the sources in their order, those of one output in one
// run (every one, into the log given).
std::vector<std::vector<std::string>> runs(const Program& program, const std::vector<std::string>& files,
                                           const engine::Options& options) {
  std::vector<std::vector<std::string>> runs;
  std::vector<std::string> outputs;
  for (const std::string& file : files) {
    // A file given twice is read once.
    if (std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
          return !file.empty() &&
                 std::any_of(run.begin(), run.end(), [&](const std::string& in) { return front::same_file(in, file); });
        }))
      continue;
    const std::string output = !options.log.empty() ? options.log
                               : file.empty() ? std::string()
                               : program.direction == engine::Direction::ToLxt ? engine::output_name_for(file)
                                                                               : engine::adif_name_for(file);
    const auto same = std::find(outputs.begin(), outputs.end(), output);
    if (!output.empty() && same != outputs.end()) {
      runs[static_cast<std::size_t>(same - outputs.begin())].push_back(file);
      continue;
    }
    outputs.push_back(output);
    runs.push_back({file});
  }
  return runs;
}

// One run: its sources into their output. Several sources written are told
// in one summary, each source's notes after it; a source that failed, with
// the output kept as it was. False when the run failed.
bool convert_run(const Program& program, const std::vector<std::string>& sources, const engine::Options& options,
                 bool quiet, ConsoleProgressDisplay& console, std::ostream& out, std::ostream& err) {
  const std::vector<engine::Outcome> outcomes = engine::convert(sources, console, program.direction, options);
  if (sources.size() == 1) return tell_outcome(outcomes.front(), quiet, out, err);
  if (outcomes.size() == 1) {  // a failure: nothing written
    const std::string output = !options.log.empty() ? options.log
                               : program.direction == engine::Direction::ToLxt ? engine::output_name_for(sources.front())
                                                                               : engine::adif_name_for(sources.front());
    tell_outcome(outcomes.front(), quiet, out, err);
    report_error(err, front::several_kept_text(output, sources));
    return false;
  }
  if (outcomes.front().status != engine::Outcome::Status::Converted) {
    for (const engine::Outcome& outcome : outcomes) tell_outcome(outcome, quiet, out, err);
    return true;
  }
  out << front::outcome_message(front::together(outcomes)).text << '\n' << std::flush;
  if (!quiet)
    for (const engine::Outcome& outcome : outcomes) report_notes(outcome, front::quoted(outcome.source_path), err);
  return true;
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
  bool quiet = false, following = false;
  std::string udp_option;  // the first option given that listens for datagrams, by its long name
  Udp udp;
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
      case front::kFollow: following = true; break;
      case front::kUdp:
        udp.on = following = true;
        if (udp_option.empty()) udp_option = "--udp";
        if (argument.has_value) {
          udp.listening.given = argument.value;
          if (!front::read_udp_address(udp.listening.given, udp.listening.address, udp.listening.port)) {
            report_error(err, front::bad_udp_text(udp.listening.given) + hint);
            return kUsage;
          }
        }
        break;
      case front::kUdpLan:
        udp.listening.lan = udp.on = following = true;
        if (udp_option.empty()) udp_option = "--udp-lan";
        break;
      case front::kLog: run_options.log = argument.value; break;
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
    err << front::converter_usage(text) << '\n' << hint.substr(1) << '\n';
    return kUsage;
  }
  if (following) {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    // "--udp 127.0.0.1:2237 w.adi": the address read as a file.
    if (udp.on && files.size() > 1 && front::read_udp_address(files.front(), address, port)) {
      report_error(err, front::udp_address_after_equals_text(files.front()) + hint);
      return kUsage;
    }
    // The datagrams' QSOs go into one log: not into several sources' own.
    if (udp.on && front::Follower(files, run_options).logs().size() > 1) {
      report_error(err, front::udp_one_log_text(udp_option) + hint);
      return kUsage;
    }
    if (udp.listening.lan && !front::is_multicast(udp.listening.address))
      err << front::kNotePrefix << front::udp_lan_unicast_text(udp.listening.given) << '\n' << std::flush;
    return follow(files, run_options, quiet, udp, console, out, err);
  }
  int status = kConverted;
  for (const std::vector<std::string>& group : runs(program, files, run_options)) {
    try {
      if (!convert_run(program, group, run_options, quiet, console, out, err)) status = kFailed;
    } catch (const std::exception& e) {  // a failure on the way out: the words of the windows' report
      report_error(err, front::failure_text(e));
      status = kFailed;
    }
  }
  return status;
}

}  // namespace cli
