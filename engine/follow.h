// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_FOLLOW_H
#define TORVANE_ENGINE_FOLLOW_H

// Following a source into its log: each run appends what the source, as it
// then stands up to the end of its last whole record, adds to the log, as
// appending the whole source would; what a run keeps for the next is each
// source's point (where it stopped reading it) apart from the log's state
// (the log as the runs left it, and its QSOs), so that several sources may
// write one log, each read on from its own point.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/conversion.h"

namespace engine {

class ProgressDisplay;

/// Where a run stopped reading a followed source: the end of the last
/// record it took, what the source was up to there (its identity, a hash of
/// the 64 KiB before that end and a wide one of all of it) and the encoding
/// reading had come to. The next run reads a source that only grew (the
/// same file, as long at least, those 64 KiB as they were) from there on;
/// any other source whole.
class SourcePoint {
 public:
  SourcePoint();
  ~SourcePoint();
  SourcePoint(SourcePoint&&) noexcept;
  SourcePoint& operator=(SourcePoint&&) noexcept;

  /// Where the next run reads the source from: 0 when it reads it whole.
  std::uint64_t reads_from() const;
  /// Forgets the point: the next run reads the source whole.
  void forget();
  /// Whether the source at `path` still holds, before the point, the very
  /// bytes taken (all of them read, by the wide hash): a check for the
  /// look, off a change's path. A source that cannot be read is not.
  bool still_as_taken(const std::string& path) const;

  struct State;

 private:
  friend struct FollowAccess;
  std::unique_ptr<State> state_;
};

/// The log as the runs that follow its sources left it, and the QSOs it
/// holds, kept between runs in place of reading it again; any log other than
/// the one left is read again, and then every source's point taken before
/// is forgotten (the log may lack what was taken from any of them): each
/// source of the log is read whole at its next run. One FollowedLog is
/// shared by every source that writes that log.
class FollowedLog {
 public:
  FollowedLog();
  ~FollowedLog();
  FollowedLog(FollowedLog&&) noexcept;
  FollowedLog& operator=(FollowedLog&&) noexcept;

  /// Forgets it: the next run reads the log, and every source whole.
  void forget();

  struct State;

 private:
  friend struct FollowAccess;
  std::unique_ptr<State> state_;
  // How many times the log was found other than left (or forgotten): a
  // point taken at another count is not read on from.
  std::uint64_t found_anew_ = 0;
};

/// What one run that follows a source did.
struct FollowRun {
  Outcome outcome;
  /// The source was read on from its point (not whole).
  bool read_on = false;
  /// The log's QSOs were taken from the FollowedLog (the log was as left).
  bool kept_log = false;
  /// A run on the source: where its whole records end (what the run took
  /// unless it took a begun record too), and whether a record is begun
  /// after that end.
  std::uint64_t whole_end = 0;
  bool begun = false;
  /// A run on texts: how many of them held no record.
  std::uint64_t empty_texts = 0;
};

/// A run on the followed source at `source`: appends (`options.append`
/// implied) its QSOs up to the end of its last whole record, or, with
/// `take_begun`, all of it (a last record begun and left so: then the point
/// is forgotten, so that the next run reads it whole).
FollowRun follow_source(const std::string& source, SourcePoint& point, FollowedLog& log, ProgressDisplay& display,
                        const Options& options, bool take_begun = false);
/// Appends the QSOs of `texts` (ADIF texts: datagrams' records) to the log
/// of `source` (`options.log`, or the log beside it), in one run and one
/// write of the log, each text as appending a file that held it alone
/// would. A log found other than as it was left makes every source of it
/// read whole at its next run. Failures name the log, or `source`.
FollowRun follow_texts(const std::vector<std::string>& texts, const std::string& source, FollowedLog& log,
                       ProgressDisplay& display, const Options& options);

}  // namespace engine

#endif  // TORVANE_ENGINE_FOLLOW_H
