// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_request.h"

#include "engine/file_paths.h"
#include "engine/log_line.h"
#include "engine/os_files.h"
#include "front/failure.h"
#include "front/texts.h"

namespace front {

WindowRequest window_request(bool append, const std::string& since) {
  WindowRequest request;
  request.options.append = append;
  const std::size_t first = since.find_first_not_of(" \t");
  if (first == std::string::npos) return request;
  const std::string date = since.substr(first, since.find_last_not_of(" \t") - first + 1);
  request.options.since = engine::iso_date(date);
  if (request.options.since == 0) request.refusal = Message{bad_date_text(date), kErrorCaption, true, {}};
  return request;
}

Message start_message(const std::string& edit1, bool append, const std::string& since,
                      engine::ProgressDisplay& display) {
  const WindowRequest request = window_request(append, since);
  if (request.refusal) return *request.refusal;
  return outcome_message(engine::convert(edit1, display, engine::direction_for(edit1), request.options));
}

bool appends_apply(const std::string& edit1) { return engine::direction_for(edit1) == engine::Direction::ToLxt; }

std::string dialog_folder(const std::string& edit1, const std::string& data_folder) {
  if (!edit1.empty()) {
    const std::size_t name = engine::file_name_start(edit1);
    if (name == 0) return {};
    const std::string folder = edit1.substr(0, name);
    return engine::platform::is_directory(folder) ? folder : std::string();
  }
  if (data_folder.empty()) return {};
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  const std::string base = engine::platform::is_separator(data_folder.back()) ? data_folder : data_folder + separator;
  for (const char* program : {"WSJT-X", "JTDX"})
    if (engine::platform::is_directory(base + program)) return base + program;
  return {};
}

}  // namespace front
