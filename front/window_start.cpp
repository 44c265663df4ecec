// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/window_start.h"

#include <algorithm>
#include <cstdint>

namespace front {

// Works out the window's state at start from the settings and the command line, and the settings
// to keep from the controls. window_start() copies the settings first and lets the call override
// them: following named sources comes before the tray, and the tray before a plain file. The
// remaining functions word the first status line and derive the name that starts sharing a
// settings folder have in common.
WindowStart window_start(const WindowCall& call, const Settings& settings) {
  WindowStart start;
  start.append = settings.append;
  start.follow = settings.follow;
  start.udp = settings.udp;
  start.udp_address = settings.udp_address;
  start.since = settings.since;
  start.notifications = settings.notifications;
  start.sources = settings.sources;
  start.log = settings.log;
  if (call.follow) {
    start.sources = call.sources;
    start.log = call.log;
    start.follow = start.start_following = true;
    start.udp = call.udp;
    if (!call.udp_address.empty()) start.udp_address = call.udp_address;
    start.since = call.since;
  } else if (call.tray && !settings.sources.empty()) {
    // Here the call's options replace the settings' just where they were given, unlike above,
    // where an empty since or log also replaces the kept one.
    start.follow = start.start_following = true;
    if (call.udp) start.udp = true;
    if (!call.udp_address.empty()) start.udp_address = call.udp_address;
    if (!call.since.empty()) start.since = call.since;
    if (!call.log.empty()) start.log = call.log;
  } else if (!call.file.empty()) {
    start.sources.insert(start.sources.begin(), call.file);
  }
  start.edit1 = start.sources.empty() ? std::string() : start.sources.front();
  if (call.follow)
    start.follow_sources = call.sources;
  else if (start.start_following)
    start.follow_sources = {start.edit1};
  // A tray start with nothing to follow opens the window as usual.
  start.to_tray = call.tray && start.start_following;
  return start;
}

Settings window_settings(const Settings& before, const std::string& edit1, bool append, bool follow, bool udp,
                         const std::string& udp_address, const std::string& since, bool autostart, bool notifications,
                         std::optional<std::pair<int, int>> place) {
  Settings settings = before;
  settings.sources.clear();
  if (!edit1.empty()) settings.sources.push_back(edit1);
  // The source in Edit1 moves to the front and the others keep their order: a, b, c with b in
  // Edit1 become b, a, c. Empty and repeated ones are skipped, and the oldest fall off past the
  // limit.
  for (const std::string& source : before.sources)
    if (settings.sources.size() < kSourcesKept && !source.empty() &&
        std::find(settings.sources.begin(), settings.sources.end(), source) == settings.sources.end())
      settings.sources.push_back(source);
  settings.append = append;
  settings.follow = follow;
  settings.udp = udp;
  settings.udp_address = udp_address;
  settings.since = since;
  settings.autostart = autostart;
  settings.notifications = notifications;
  if (place) settings.place = place;
  return settings;
}

std::string start_status(const std::optional<Message>& box, bool following, const std::string& follow_status) {
  if (following || !box) return follow_status;
  return box->text;
}

std::string instance_name(const std::string& settings_folder) {
  std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  for (const char c : settings_folder) {
    // Without the cast, a byte from 0x80 up would be negative where char is signed, and would flip
    // the hash's upper bits too. The product wraps at 64 bits, as unsigned arithmetic does.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name = "Torvane-";
  // Shifts of 60 down to 0 in steps of 4 give 16 digits, the highest first, leading zeros kept.
  for (int shift = 60; shift >= 0; shift -= 4) name += kDigits[(hash >> shift) & 0xF];
  return name;
}

}  // namespace front
