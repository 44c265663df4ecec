// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_AUTOSTART_H
#define TORVANE_FRONT_AUTOSTART_H

// "Uruchamiaj przy starcie systemu": the system starts `torvane --tray` when
// the user logs in. On Linux an XDG autostart entry, on Windows a value of
// the user's Run key; the sources stay in the settings, not in the command.

#include <string>

namespace front {

/// The option the system starts the program with.
inline constexpr const char* kTrayOption = "--tray";

/// `argument` as the Exec key of a desktop entry takes it: in double quotes,
/// '"', '`', '$' and '\' each after a backslash, then every backslash doubled
/// (the rule of the entry's string values) and every '%' doubled (not a field
/// code). Gives "" for an argument no entry can hold (a line end, a control
/// character).
std::string desktop_exec_argument(const std::string& argument);
/// A string value of a desktop entry: backslash, line ends and tabs escaped.
std::string desktop_string(const std::string& value);

/// The autostart entry for the program at `program` (its absolute path):
/// starts it with --tray, where the program is still there (TryExec).
std::string autostart_entry(const std::string& program);
/// Where the entry lies: `xdg_config_home` where it is an absolute path,
/// else `home` and "/.config", and "/autostart/torvane.desktop".
std::string autostart_path(const char* xdg_config_home, const char* home);

/// Windows: the Run key, under HKEY_CURRENT_USER, its value's name and its
/// data for the program at `program`.
inline constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const wchar_t* kRunValue = L"Torvane";
std::string run_command(const std::string& program);

/// Whether the system starts this user's Torvane at login.
bool autostart_on();
/// Makes the system start the program at `program` at login (`on`), or no
/// longer. Gives false when that could not be done.
bool set_autostart(bool on, const std::string& program);

}  // namespace front

#endif  // TORVANE_FRONT_AUTOSTART_H
