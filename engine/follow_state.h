// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_FOLLOW_STATE_H
#define TORVANE_ENGINE_FOLLOW_STATE_H

// Inside the engine: what a followed source's point and a followed log
// hold, and the run that reads and writes them (engine/conversion.cpp).

#include <string>
#include <vector>

#include "engine/adif_reader.h"
#include "engine/file_hash.h"
#include "engine/follow.h"
#include "engine/held_qsos.h"

namespace engine {

struct SourcePoint::State {
  FileIdentity identity;
  std::uint64_t taken_end = 0, tail = 0, line_ends = 0;
  bool utf8 = true, high_byte = false;
  AdifReader::Encoding encoding = AdifReader::Encoding::Undecided;
  WideHash taken;  // of every byte before taken_end
  std::uint64_t log_found_anew = 0;  // the log's count when the point was taken
  std::string source;  // the source's path, as given
};

struct FollowedLog::State {
  LogSeen seen;
  HeldQsos held;
  std::uint64_t lines = 0;
  // The lines a run wrote for a last record not yet whole, which the next
  // run on that source (`cut_source`) replaces: their place and size (0:
  // none); the runs on the log's other sources keep them.
  std::uint64_t cut_from = 0, cut_size = 0;
  std::string cut_source;
};

struct FollowAccess {
  static std::unique_ptr<SourcePoint::State>& of(SourcePoint& point) { return point.state_; }
  static std::unique_ptr<FollowedLog::State>& of(FollowedLog& log) { return log.state_; }
  static std::uint64_t& found_anew(FollowedLog& log) { return log.found_anew_; }
};

/// One run of following: on the source (`texts` null) or on texts given
/// beside it; what it did in `run`.
struct FollowedRun {
  std::unique_ptr<SourcePoint::State>& point;
  std::unique_ptr<FollowedLog::State>& log;
  std::uint64_t& log_found_anew;  // counted up by a pass that finds the log other than left
  const std::vector<std::string>* texts = nullptr;
  bool take_begun = false;
};
void convert_followed(const std::string& source, ProgressDisplay& display, const Options& options,
                      FollowedRun& asked, FollowRun& run);

}  // namespace engine

#endif  // TORVANE_ENGINE_FOLLOW_STATE_H
