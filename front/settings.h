// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_SETTINGS_H
#define TORVANE_FRONT_SETTINGS_H

// What the windows remember between two starts, per user, in one small text
// file of lines "KEY=VALUE" under a first line "torvane-settings=VERSION".
// Both windows read and write it through here alone.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace front {

/// The settings file's version: a file of any other version, or one that is
/// damaged, gives the defaults.
inline constexpr int kSettingsVersion = 1;

struct Settings {
  /// The last sources followed or converted, the first the one in Edit1.
  std::vector<std::string> sources;
  /// The log chosen for them; empty: the log beside the first source.
  std::string log;
  bool append = false;         ///< Dopisz tylko nowe QSO
  bool follow = false;         ///< Śledź plik
  bool udp = false;            ///< także z WSJT-X przez UDP
  std::string udp_address;     ///< its box, as typed (empty: the default)
  std::string since;           ///< Od dnia, as typed
  bool autostart = false;      ///< Uruchamiaj przy starcie systemu
  bool notifications = true;   ///< Powiadomienia o dopisanych QSO
  /// The window's top left corner on the screen, where it was left.
  std::optional<std::pair<int, int>> place;

  bool operator==(const Settings&) const = default;
};

/// The file's text for `settings`: each value on its own line, a backslash,
/// a line end and a carriage return in it written as "\\", "\n" and "\r".
std::string settings_text(const Settings& settings);
/// The settings `text` holds; the defaults for a text of another version, a
/// line that is no "KEY=VALUE" of this version's keys, or a value that does
/// not read (a tick other than 0 or 1, a place that is no two numbers).
Settings read_settings_text(std::string_view text);

/// The folder of the user's settings: on Windows `appdata` (%APPDATA%) and
/// "\Torvane\"; elsewhere `xdg_config_home` where it is an absolute path,
/// else `home` and "/.config", and "/Torvane/". Empty when neither is known.
std::string settings_folder(const char* xdg_config_home, const char* home, const char* appdata);
/// The user's folder of settings on a desktop of freedesktop.org's rules:
/// `xdg_config_home` where it is an absolute path, else `home` and
/// "/.config"; ends in "/". Empty when neither is known.
std::string config_home(const char* xdg_config_home, const char* home);
/// The same from this process's environment.
std::string settings_folder();
/// The settings file in `folder`.
std::string settings_path(const std::string& folder);

/// The settings at `path`: the defaults when the file is missing, cannot be
/// read, is damaged or of another version. Never fails.
Settings load_settings(const std::string& path);
/// Writes `settings` whole to `path` (its folder made where missing) by the
/// atomic replace: the file is the old one or the new one, never half of
/// either. Gives false when it could not (the settings are then not kept;
/// nothing else fails for it).
bool save_settings(const std::string& path, const Settings& settings);

/// Where the window goes at start: the place remembered where its top left
/// corner lies inside `area` (the screen's free area: left, top, width,
/// height), none otherwise (then it is centred).
std::optional<std::pair<int, int>> window_place(const Settings& settings, int left, int top, int width, int height);

}  // namespace front

#endif  // TORVANE_FRONT_SETTINGS_H
