// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_FAILURE_H
#define TORVANE_FRONT_FAILURE_H

#include <exception>
#include <string>

namespace front {

/// The words for a failure that ended a run, as the windows and adif2lxt
/// show it: a failed file operation's own sentence, or what else happened,
/// with the word that the earlier log stayed as it was.
std::string failure_text(const std::exception& error);

}  // namespace front

#endif  // TORVANE_FRONT_FAILURE_H
