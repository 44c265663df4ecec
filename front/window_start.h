// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_WINDOW_START_H
#define TORVANE_FRONT_WINDOW_START_H

// How the window starts: its controls from the settings and the command
// line, whether it follows at once and where it goes; what it keeps of its
// controls in the settings; and the one Torvane a user.

#include <optional>
#include <string>
#include <vector>

#include "front/outcome.h"
#include "front/settings.h"
#include "front/window_call.h"

namespace front {

/// What the window's controls hold at start, and what it does first.
struct WindowStart {
  std::string edit1;        ///< the source (a file given: as given; the caller makes it a full path)
  bool append = false, follow = false, udp = false, notifications = true;
  std::string udp_address, since;
  /// Start at once, as Start with "Śledź plik" ticked does, telling the
  /// outcome in the status line rather than in a box.
  bool start_following = false;
  /// Into the tray (where there is none, a minimised window).
  bool to_tray = false;
  /// The sources and the log to keep in the settings.
  std::vector<std::string> sources;
  std::string log;
  /// What following at once follows, into `log` (empty: each source into
  /// the log beside it): every source --follow names, or, for --tray alone,
  /// the settings' first.
  std::vector<std::string> follow_sources;
};
/// The start of `call` with `settings`: a file given waits in Edit1 (the
/// rest as the settings left it); --follow follows its sources with its own
/// options; --tray alone follows the settings' sources (none: the window
/// opens as it would without it).
WindowStart window_start(const WindowCall& call, const Settings& settings);

/// The settings the controls make, `before` (the sources after the first,
/// the log, the place unless `place` is given) kept where the controls do
/// not say otherwise; at most kSourcesKept sources.
inline constexpr std::size_t kSourcesKept = 8;
Settings window_settings(const Settings& before, const std::string& edit1, bool append, bool follow, bool udp,
                         const std::string& udp_address, const std::string& since, bool autostart, bool notifications,
                         std::optional<std::pair<int, int>> place);

/// The status line after a start from the command line: what following
/// says, or, where it did not start, the text of the box it would have shown.
std::string start_status(const std::optional<Message>& box, bool following, const std::string& follow_status);

/// The name that makes one Torvane a user: the same for every start that
/// shares `settings_folder`, "Torvane-" and 16 hexadecimal digits.
std::string instance_name(const std::string& settings_folder);
/// What a second start sends the first, which then brings its window forward.
inline constexpr const char* kShowRequest = "show\n";

}  // namespace front

#endif  // TORVANE_FRONT_WINDOW_START_H
