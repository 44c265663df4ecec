// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_request.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/file_paths.h"
#include "engine/log_line.h"
#include "engine/os_files.h"
#include "front/failure.h"
#include "front/follow.h"
#include "front/texts.h"

namespace front {
namespace {

// Turns the texts of the window's boxes into conversions, and their outcomes back into one box.
// Edit1 is parsed by read_sources() for starting, for the append check box and for the open
// dialog's folder, so they agree on what it names. start_message() settles the list, the date and
// the direction before it converts the named sources, then groups them by output and has
// run_message() convert and word each group. The dialog functions convert nothing and just look
// for folders on disk.
constexpr const char* kSeveralHint = " Kilka plików podaje się każdy w cudzysłowie, oddzielone spacją.";

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

Message refusal(const std::string& text) { return Message{text, kErrorCaption, true, {}}; }

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// The folder must not be empty, since back() is read; both callers return early for an empty one.
std::string with_separator(const std::string& folder) {
  return engine::platform::is_separator(folder.back()) ? folder : folder + kSeparator;
}

// The name of the output that `source` goes into without a log given.
std::string output_beside(const std::string& source, engine::Direction direction) {
  return direction == engine::Direction::ToLxt ? engine::output_name_for(source) : engine::adif_name_for(source);
}

// One run of `sources` into one output, worded: a source's outcome alone,
// or the run's in one summary; a failure names every source kept out.
Message run_message(const std::vector<std::string>& sources, engine::Direction direction,
                    const engine::Options& options, engine::ProgressDisplay& display) {
  if (sources.size() == 1) return outcome_message(engine::convert(sources.front(), display, direction, options));
  const std::vector<engine::Outcome> outcomes = engine::convert(sources, display, direction, options);
  // Several sources share one box, so each report line gets its source's quoted path in front; a
  // source without report lines adds nothing.
  const auto details = [&] {
    std::string lines;
    for (const engine::Outcome& outcome : outcomes)
      for (const std::string& line : report_lines(outcome)) {
        if (!lines.empty()) lines += '\n';
        lines += quoted(outcome.source_path);
        lines += ": ";
        lines += line;
      }
    return lines;
  };
  // Fewer outcomes than sources is the sign of a failure: the single outcome is the failed
  // source's, and the text added names the output and all the sources of the run.
  if (outcomes.size() == 1) {  // a source failed: nothing written
    Message message = outcome_message(outcomes.front());
    // Without a log given, the sources of one run share an output name, so the first one's name
    // holds for all.
    const std::string output = options.log.empty() ? output_beside(sources.front(), direction) : options.log;
    message.text += '\n' + several_kept_text(output, sources);
    message.caption = kErrorCaption;
    message.error = true;
    return message;
  }
  // The first outcome's status picks the wording for the whole run: anything but Converted gives
  // one line a source, and a single error among them makes the box an error.
  if (outcomes.front().status != engine::Outcome::Status::Converted) {
    Message message{{}, kDoneCaption, false, details()};
    for (const engine::Outcome& outcome : outcomes) {
      const Message one = outcome_message(outcome);
      if (!message.text.empty()) message.text += '\n';
      message.text += one.text;
      message.error = message.error || one.error;
    }
    if (message.error) message.caption = kErrorCaption;
    return message;
  }
  Message message = outcome_message(together(outcomes));
  message.details = details();
  return message;
}

}  // namespace

WindowRequest window_request(bool append, const std::string& since) {
  WindowRequest request;
  request.options.append = append;
  const std::string date = trimmed(since);
  if (date.empty()) return request;
  // iso_date() gives 0 for a text that it does not take as a date, so 0 cannot pass as one here;
  // an empty box has already returned above, without a limit.
  request.options.since = engine::iso_date(date);
  if (request.options.since == 0) request.refusal = refusal(bad_date_text(date));
  return request;
}

SourceList read_sources(const std::string& edit1) {
  SourceList list;
  std::size_t at = edit1.find_first_not_of(" \t");
  // No quote in front means one path, kept untrimmed with its blanks. A text of blanks alone is
  // kept as a path too; just an empty one gives no sources.
  if (at == std::string::npos || edit1[at] != '"') {
    if (!edit1.empty()) list.sources.push_back(edit1);
    return list;
  }
  while (at < edit1.size()) {
    if (blank(edit1[at])) {
      ++at;
      continue;
    }
    if (edit1[at] != '"') {
      // Without a further quote, end is npos and the count is far larger than the text; substr()
      // then stops at the text's end, so the message quotes all that is left.
      const std::size_t end = edit1.find('"', at);
      list.refusal = refusal("W polu pliku źródłowego tekst " + quoted(trimmed(edit1.substr(at, end - at))) +
                             " stoi poza cudzysłowem." + kSeveralHint);
      // Paths read before the mistake are dropped, so a refused list never holds part of what was
      // asked for.
      list.sources.clear();
      return list;
    }
    const std::size_t close = edit1.find('"', at + 1);
    if (close == std::string::npos) {
      list.refusal = refusal(std::string("W polu pliku źródłowego brakuje cudzysłowu zamykającego.") + kSeveralHint);
      list.sources.clear();
      return list;
    }
    // For "a" "b", at is 0 and close is 2: the path is the one character at 1, and reading goes on
    // at 3, the blank.
    const std::string path = edit1.substr(at + 1, close - at - 1);
    if (!path.empty() && std::none_of(list.sources.begin(), list.sources.end(),
                                      [&](const std::string& in) { return same_file(in, path); }))
      list.sources.push_back(path);
    at = close + 1;
  }
  return list;
}

std::string join_sources(const std::vector<std::string>& sources) {
  // A single path goes without quotes, as read_sources() takes an unquoted text whole. An empty
  // list passes this line and gives an empty text.
  if (sources.size() == 1) return sources.front();
  std::string text;
  for (const std::string& source : sources) {
    if (!text.empty()) text += ' ';
    text += '"';
    text += source;
    text += '"';
  }
  return text;
}

std::string log_path(const std::string& log_box) {
  const std::string path = trimmed(log_box);
  // The length check keeps a lone quote, which is both front and back, from being cut as a pair.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') return path.substr(1, path.size() - 2);
  return path;
}

Message start_message(const std::string& edit1, bool append, const std::string& since,
                      engine::ProgressDisplay& display, const std::string& log) {
  const SourceList list = read_sources(edit1);
  if (list.refusal) return *list.refusal;
  WindowRequest request = window_request(append, since);
  if (request.refusal) return *request.refusal;
  request.options.log = log_path(log);
  if (list.sources.empty())
    return outcome_message(engine::convert(std::string(), display, engine::Direction::ToLxt, request.options));
  // The first source sets the direction and the rest must match it; a mixed list is refused before
  // any run.
  const engine::Direction direction = engine::direction_for(list.sources.front());
  for (const std::string& source : list.sources)
    if (engine::direction_for(source) != direction)
      return refusal("Pliki ADIF i logi (.lxt) zamienia się osobno: w polu pliku źródłowego są jedne i drugie.");
  // The runs: every source into the log given; without one, the sources of
  // one output's name together, in the order given.
  std::vector<std::vector<std::string>> runs;
  // outputs[i] is the output of runs[i], so both must grow together. Sources with outputs X, Y, X
  // give two runs: the first and third source, then the second.
  std::vector<std::string> outputs;
  for (const std::string& source : list.sources) {
    const std::string output = request.options.log.empty() ? output_beside(source, direction) : request.options.log;
    const auto same = std::find(outputs.begin(), outputs.end(), output);
    if (same != outputs.end()) {
      runs[static_cast<std::size_t>(same - outputs.begin())].push_back(source);
      continue;
    }
    outputs.push_back(output);
    runs.push_back({source});
  }
  // A single run keeps its own message, caption included; several are joined below, where one
  // error makes the whole box an error.
  if (runs.size() == 1) return run_message(runs.front(), direction, request.options, display);
  Message all{{}, kDoneCaption, false, {}};
  for (const std::vector<std::string>& run : runs) {
    const Message message = run_message(run, direction, request.options, display);
    if (!all.text.empty()) all.text += '\n';
    all.text += message.text;
    if (!message.details.empty()) {
      if (!all.details.empty()) all.details += '\n';
      all.details += message.details;
    }
    all.error = all.error || message.error;
  }
  if (all.error) all.caption = kErrorCaption;
  return all;
}

bool appends_apply(const std::string& edit1) {
  const SourceList list = read_sources(edit1);
  // An empty or refused list has no first source, so the raw text decides; the check box still
  // gets an answer while a quoted path is being typed.
  const std::string& first = list.sources.empty() ? edit1 : list.sources.front();
  return engine::direction_for(first) == engine::Direction::ToLxt;
}

std::string dialog_folder(const std::string& edit1, const std::string& data_folder) {
  if (!edit1.empty()) {
    const SourceList list = read_sources(edit1);
    if (list.sources.empty()) return {};
    const std::string& first = list.sources.front();
    const std::size_t name = engine::file_name_start(first);
    // A bare file name has no folder part to open.
    if (name == 0) return {};
    const std::string folder = first.substr(0, name);
    return engine::platform::is_directory(folder) ? folder : std::string();
  }
  if (data_folder.empty()) return {};
  const std::string base = with_separator(data_folder);
  for (const char* program : {"WSJT-X", "JTDX"})
    if (engine::platform::is_directory(base + program)) return base + program;
  return {};
}

std::vector<std::string> dialog_places(const std::string& data_folder) {
  if (data_folder.empty()) return {};
  const std::string base = with_separator(data_folder);
  std::vector<std::string> names;
  std::error_code error;
  // The bytes are passed as UTF-8, so that Windows does not read them in its own code page. With
  // an error code, a folder that is missing or unreadable gives an empty list and no exception.
  std::filesystem::directory_iterator entries(std::filesystem::path(std::u8string(base.begin(), base.end())), error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    std::error_code kind;
    // An entry whose type cannot be read counts as no directory and is left out.
    if (!entries->is_directory(kind)) continue;
    const std::u8string name = entries->path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::vector<std::string> places;
  for (const std::string program : {"WSJT-X", "JTDX"}) {
    const std::string instance = program + " - ";
    std::vector<std::string> instances;
    for (const std::string& name : names)
      if (name.size() > instance.size() && name.starts_with(instance)) instances.push_back(name);
    // A directory is listed in no set order, so the instances are sorted to keep the places
    // steady.
    std::sort(instances.begin(), instances.end());
    if (std::find(names.begin(), names.end(), program) != names.end()) places.push_back(base + program);
    for (const std::string& name : instances) places.push_back(base + name);
  }
  return places;
}

}  // namespace front
