// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/file_paths.h"

#include "engine/platform.h"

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

}  // namespace engine
