// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_FAILURE_H
#define TORVANE_FRONT_FAILURE_H

#include <exception>
#include <string>

#include "engine/conversion.h"
#include "engine/io_error.h"

namespace front {

/// `"` + path + `"`, as every message quotes a file.
std::string quoted(const std::string& path);

/// The system's reason in Polish words ("brak miejsca na dysku"); the
/// system's own words for one we have none for.
std::string reason_text(const engine::SystemReason& reason);

/// A failed file operation as the user reads it: a whole sentence that names
/// the file, says what went wrong and, where the system gave one, its reason.
std::string file_failure_text(const engine::FileFailure& failure);

/// Memory ran out converting `source_path` (empty: a source not known here).
std::string out_of_memory_text(const std::string& source_path);

/// Why the file at `path` is no log, to the user.
std::string not_a_log_text(const std::string& path, engine::Outcome::NotALog why);

/// What a run says while it waits for another one writing the file at `path`.
std::string waiting_text(const std::string& path);

/// A date that is no real day in the form YYYY-MM-DD: "Data "X" nie jest ...".
std::string bad_date_text(const std::string& text);

/// The words for a failure that leaves a handler: a file operation's
/// sentence, memory that ran out, or the text of an unexpected error.
std::string failure_text(const std::exception& error);

}  // namespace front

#endif  // TORVANE_FRONT_FAILURE_H
