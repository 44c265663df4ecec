// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/file_paths.h"

#include "engine/os_files.h"

namespace engine {

std::size_t file_name_start(const std::string& path) {
  std::size_t start = path.size();
  const std::size_t drive = platform::drive_end(path);
  while (start > drive && !platform::is_separator(path[start - 1])) --start;
  return start;
}

std::string folder_of(const std::string& path) {
  const std::size_t end = file_name_start(path);
  return end == 0 ? std::string(".") : path.substr(0, end);
}

namespace {

// Where the file name in `path` begins, points at its very start passed over:
// they do not begin an extension.
std::size_t name_after_points(const std::string& path) {
  std::size_t name = file_name_start(path);
  while (name < path.size() && path[name] == '.') ++name;
  return name;
}

}  // namespace

std::string output_name_for(const std::string& source_path) {
  const std::size_t point = source_path.find('.', name_after_points(source_path));
  return source_path.substr(0, point) + ".lxt";
}

std::string adif_name_for(const std::string& source_path) {
  const std::size_t point = source_path.rfind('.');
  return source_path.substr(0, point != std::string::npos && point >= name_after_points(source_path) ? point
                                                                                                     : source_path.size()) +
         "_lxt.adi";
}

}  // namespace engine
