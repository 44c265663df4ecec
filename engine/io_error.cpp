// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/io_error.h"

#include "engine/platform.h"

namespace engine {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

void throw_io_error(const std::string& what, int error) {
  throw IoError(what + ": " + platform::reason_text(error) + ".");
}

}  // namespace engine
