// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_CONVERSION_H
#define TORVANE_ENGINE_CONVERSION_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/file_paths.h"  // the names of a run's files
#include "engine/io_error.h"
#include "engine/report.h"

namespace engine {

class ProgressDisplay;

/// Which way a run converts: an ADIF file into a log, or a log back into ADIF.
enum class Direction { ToLxt, ToAdif };

/// What a run does beyond converting every QSO.
struct Options {
  /// Into a log: only the QSOs that the log at the output's name lacks are
  /// added to it (engine/held_qsos.h tells which it holds); the log stays as
  /// it was when none is new.
  bool append = false;
  /// Only the QSOs of these days (YYYYMMDD, both included; 0: no bound), by
  /// the date their log line gives; with a bound, a QSO without a real date
  /// is left out too.
  std::uint32_t since = 0, until = 0;
  bool has_range() const { return since != 0 || until != 0; }
  /// Asked a few times a second while the run waits for another run that
  /// writes the same log (a follower's Ctrl+C, a window's Zatrzymaj): true
  /// gives the run up, Stopped, with the log as it was. None: the run waits
  /// as long as the other one writes.
  std::function<bool()> stop;
  /// The output's name as the user gave it (no extension added or cut);
  /// empty: the name beside the source (output_name_for, adif_name_for).
  /// A log at a name given is checked as appending checks the log it
  /// appends to, in a plain run too: a file there that is no log (an ADIF
  /// file, a note) is refused, never replaced.
  std::string log;
};

/// What became of a run. The run says it; each program tells it in its own
/// way (front/outcome words it).
struct Outcome {
  enum class Status {
    NoSource,   ///< no path was given
    NotFound,   ///< no regular file at the path
    Converted,  ///< the log was written (`records` may be 0: then no earlier log stood there)
    NoQso,      ///< the source holds no QSO (none of the range); the earlier log at `output_name` stays as it was
    AllHeld,    ///< appending: the log held every QSO of the source already and stays as it was
    Failed,     ///< the run stopped at `failure`; an earlier log stays as it was
    Stopped,    ///< Options::stop gave the run up while it waited for another writer; nothing written
  };
  /// Why a run failed.
  enum class Failure {
    None,
    File,          ///< a file operation: `file_failure` tells which
    NotALog,       ///< `file_failure.path` is no log (the way back, the log appended to): `not_a_log` tells why
    OutOfMemory,
    Unexpected,    ///< anything else that broke off the run
  };

  /// What makes a file no log.
  enum class NotALog {
    NoLayout,      ///< no line has the log's layout
    ControlBytes,  ///< it holds bytes below 0x20 but CR, LF, Tab and Form Feed (a picture, a program)
    AdifMarks,     ///< a line without the log's layout holds "<EOR>" or "<EOH>": an ADIF file
    NoDatedQso,    ///< no line with the log's layout has a real date and a callsign, and some line is
                   ///< none of the layout's whole 88 columns (nor blank)
  };

  Status status = Status::NoSource;
  Direction direction = Direction::ToLxt;
  std::string source_path;
  std::uint64_t records = 0;  ///< QSOs written (appended)
  std::string output_name;
  bool appending = false;      ///< the run added to the log's earlier QSOs (Options::append)
  bool earlier_log = false;    ///< appending: a log stood at the output's name before the run
  std::uint64_t other_names = 0;  ///< appending: other names (hard links) of the log, which keep its old content
  std::uint64_t held = 0;      ///< appending: QSOs of the source the log held already
  std::uint64_t out_of_range = 0;  ///< QSOs left out for their date
  /// What the output may hold otherwise than the source (Note bits for a
  /// log, AdifNote bits for the way back).
  Report report;
  Failure failure = Failure::None;
  NotALog not_a_log = NotALog::NoLayout;
  FileFailure file_failure;
  /// Into a log: the last QSO written (appending: added), as its record
  /// gives its CALL, FREQ and MODE; empty when none was.
  struct LastQso {
    std::string call, frequency, mode;
  };
  LastQso last_qso;
};

/// Converts the ADIF file at `source_path` into its log beside it, or, the
/// way back, the log at `source_path` into an ADIF file beside it, and says
/// how that went. The progress window is the run's own: created, shown,
/// advanced and closed through `display`, and closed however the run
/// ends. It shows no box and prints nothing; every file it opened is
/// released before it returns, and an earlier log stays as it was unless the
/// run converted.
Outcome convert(const std::string& source_path, ProgressDisplay& display, Direction direction = Direction::ToLxt,
                const Options& options = {});
/// Converts the sources of `source_paths` (one or more), in their order, into
/// the one output at `options.log` (when it is empty, at the first source's
/// name) in one run: one lock, one replace, the log appended to read once;
/// appending, a QSO of a later source that an earlier one gave is held as
/// one the log held. Returns each source's outcome in their order (its QSOs
/// written, held and left out, its notes by its own lines and their lines in
/// the output), with the run's status: Converted when the output was written
/// (every source then says so), otherwise AllHeld for a source that gave QSOs
/// the log held already and NoQso for one that gave none. A source that fails
/// (not found, no log, a file operation) leaves the output as it was: then
/// its outcome alone is returned.
std::vector<Outcome> convert(const std::vector<std::string>& source_paths, ProgressDisplay& display,
                             Direction direction, const Options& options);
/// (Following a source: engine/follow.h.)

/// The way the windows convert a source: back into ADIF for a name that ends
/// in ".lxt" (any case), into a log otherwise.
Direction direction_for(const std::string& source_path);

}  // namespace engine

#endif  // TORVANE_ENGINE_CONVERSION_H
