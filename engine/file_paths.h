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

/// The log's name: the source path up to the first point of its file name
/// (points at its very start do not count), followed by ".lxt".
std::string output_name_for(const std::string& source_path);

/// The ADIF file's name for a log: the source path with its last extension
/// (from the last point of its file name; a point at its very start does not
/// count) replaced by "_lxt.adi". So it never is the ADIF that the log was
/// made from, nor, converted forward again, that log.
std::string adif_name_for(const std::string& source_path);

}  // namespace engine

#endif  // TORVANE_ENGINE_FILE_PATHS_H
