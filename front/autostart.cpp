// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/autostart.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "engine/atomic_output.h"
#include "engine/utf16.h"
#include "front/settings.h"

namespace front {

// Turns the start at login on and off, and reports whether it is on. On Windows that is a string
// value in the user's Run key holding run_command(); elsewhere it is a desktop entry at
// autostart_path(), written from autostart_entry(). The two escaping functions serve that entry,
// each for a different key. An argument that cannot be written comes back empty from here, and
// set_autostart() recognises the gap it leaves in the finished text. No state is kept between
// calls: the registry or the file is the only record.
std::string desktop_exec_argument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  // The second pass runs over the quoted text, so the backslashes of the first are doubled too:
  // '$' becomes "\$", then "\\$", and one backslash ends as four.
  std::string entry;
  for (const char c : quoted) {
    if (c == '\\') entry += '\\';
    if (c == '%') entry += '%';
    entry += c;
  }
  return entry;
}

// For TryExec, which takes the bare path: no quotes and no doubled '%', unlike Exec.
std::string desktop_string(const std::string& value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c; break;
    }
  }
  return out;
}

// When the path cannot be written, the Exec line reads "Exec= --tray"; set_autostart() looks for
// that blank after "=".
std::string autostart_entry(const std::string& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Torvane\n"
         "Comment=Śledzi log programu WSJT-X i dopisuje jego QSO do logu Brantel\n"
         "Exec=" + desktop_exec_argument(program) + " " + kTrayOption + "\n"
         "TryExec=" + desktop_string(program) + "\n"
         "Icon=torvane\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

// The folder is joined without a separator, so config_home() has to end it with one. An empty
// folder stays an empty path, which means there is no place for the entry.
std::string autostart_path(const char* xdg_config_home, const char* home) {
  const std::string folder = config_home(xdg_config_home, home);
  return folder.empty() ? folder : folder + "autostart/torvane.desktop";
}

// The quotes keep a path with blanks in one piece. Nothing is escaped, as a Windows file name
// cannot hold '"'.
std::string run_command(const std::string& program) { return "\"" + program + "\" " + kTrayOption; }

#ifdef _WIN32

// Asks only whether a REG_SZ value of this name exists; its data is not compared with any
// program's path.
bool autostart_on() {
  DWORD type = 0, size = 0;
  return ::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, &type, nullptr, &size) == ERROR_SUCCESS;
}

bool set_autostart(bool on, const std::string& program) {
  if (!on) {
    const LSTATUS status = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue);
    // A value that was not there counts as removed, so turning off twice succeeds.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  const std::wstring data = engine::to_wide(run_command(program));
  // The size is in bytes and includes the closing null, as REG_SZ requires.
  return ::RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, REG_SZ, data.c_str(),
                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

#else

namespace {

std::filesystem::path entry_path() {
  const std::string path = autostart_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

bool autostart_on() {
  std::error_code error;
  return !entry_path().empty() && std::filesystem::is_regular_file(entry_path(), error);
}

bool set_autostart(bool on, const std::string& program) {
  const std::filesystem::path path = entry_path();
  if (path.empty()) return false;
  std::error_code error;
  if (!on) {
    std::filesystem::remove(path, error);
    // Removing a file that does not exist sets no error, so this too may be repeated.
    return !error;
  }
  const std::string text = autostart_entry(program);
  if (text.find("Exec= ") != std::string::npos) return false;  // a path no entry can hold
  // The result is a bool, so a standard exception thrown while writing ends as false and does not
  // reach the caller.
  try {
    std::filesystem::create_directories(path.parent_path(), error);
    const std::u8string name = path.u8string();
    engine::AtomicOutputFile output(std::string(name.begin(), name.end()), 64 * 1024);
    output.write(text.data(), text.size());
    output.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

#endif

}  // namespace front
