// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/follow.h"

#include <exception>

#include "engine/follow_state.h"
#include "engine/os_files.h"

namespace engine {

// Runs a followed source, or texts given beside it, into a log while carrying state from one run
// to the next. Each call lends the point's and the log's state to convert_followed() by reference,
// which does the work and leaves there what the next run needs. A count in the log ties the two
// together: a point stamped with another count is dropped before the run.
SourcePoint::SourcePoint() = default;
// Defined here, where State is complete: the unique_ptr member needs that to delete it.
SourcePoint::~SourcePoint() = default;
SourcePoint::SourcePoint(SourcePoint&&) noexcept = default;
SourcePoint& SourcePoint::operator=(SourcePoint&&) noexcept = default;

std::uint64_t SourcePoint::reads_from() const { return state_ != nullptr ? state_->taken_end : 0; }
void SourcePoint::forget() { state_.reset(); }

bool SourcePoint::still_as_taken(const std::string& path) const {
  if (state_ == nullptr) return true;  // nothing taken: the next run reads whole anyway
  try {
    platform::OpenedSource opened;
    if (platform::open_source(path, opened, platform::Sharing::Everyone) != 0) return false;
    const platform::OwnedFile file(opened.file);
    // A file that was replaced or cut short is turned down before any of its content is read.
    if (!(opened.identity == state_->identity) || opened.size < state_->taken_end) return false;
    WideHash now;
    return now.add_file(file.get(), 0, state_->taken_end, path) && now == state_->taken;
  } catch (const std::exception&) {
    // A failed read throws out of add_file() and ends here, as a source that does not match.
    return false;
  }
}

FollowedLog::FollowedLog() = default;
FollowedLog::~FollowedLog() = default;
FollowedLog::FollowedLog(FollowedLog&&) noexcept = default;
FollowedLog& FollowedLog::operator=(FollowedLog&&) noexcept = default;
void FollowedLog::forget() {
  state_.reset();
  // Points hold the count they were taken at, so raising it from 2 to 3 makes follow_source() drop
  // each one stamped 2, without the log knowing its sources.
  ++found_anew_;
}

FollowRun follow_source(const std::string& source, SourcePoint& point, FollowedLog& log, ProgressDisplay& display,
                        const Options& options, bool take_begun) {
  std::unique_ptr<SourcePoint::State>& taken = FollowAccess::of(point);
  // Taken before the log was found other than left, or from another file.
  if (taken != nullptr && (taken->log_found_anew != FollowAccess::found_anew(log) || taken->source != source))
    taken.reset();
  FollowedRun asked{taken, FollowAccess::of(log), FollowAccess::found_anew(log), nullptr, take_begun};
  FollowRun run;
  convert_followed(source, display, options, asked, run);
  if (taken != nullptr) {
    // Stamped after the run, which may itself have raised the count: with the earlier count the
    // next run would drop this point.
    taken->log_found_anew = FollowAccess::found_anew(log);
    taken->source = source;
  }
  return run;
}

FollowRun follow_texts(const std::vector<std::string>& texts, const std::string& source, FollowedLog& log,
                       ProgressDisplay& display, const Options& options) {
  // Texts have no place to read on from, so an empty point stands in and ends with the call. The
  // log's count is still the shared one, so a raise here reaches the points of its sources.
  std::unique_ptr<SourcePoint::State> none;
  FollowedRun asked{none, FollowAccess::of(log), FollowAccess::found_anew(log), &texts, false};
  FollowRun run;
  convert_followed(source, display, options, asked, run);
  return run;
}

}  // namespace engine
