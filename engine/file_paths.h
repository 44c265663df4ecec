// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_FILE_PATHS_H
#define TORVANE_ENGINE_FILE_PATHS_H

#include <cstddef>
#include <string>

namespace engine {

/// Where the file name in `path` begins: after its last "/" (on Windows also "\\").
std::size_t file_name_start(const std::string& path);

/// The folder part of `path`, its separator included; "." when it has none.
std::string folder_of(const std::string& path);

}  // namespace engine

#endif  // TORVANE_ENGINE_FILE_PATHS_H
