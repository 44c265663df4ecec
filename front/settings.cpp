// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/settings.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/atomic_output.h"

namespace front {

namespace {

// Turns the windows' remembered settings into text and back, finds the per-user folder they live
// in, and loads and saves them there. Saving runs from Settings through settings_text to an atomic
// replacement of the file; loading checks the size, reads the bytes and hands them to
// read_settings_text. That reader takes a text whole or not at all: one bad line gives the
// defaults, not a mix of stored and default values. An empty folder or path means that no place is
// known, so loading gives the defaults and saving gives false.
constexpr std::string_view kVersionKey = "torvane-settings";
// A settings file is a few hundred bytes: anything much larger is no settings file.
constexpr std::uintmax_t kLargest = 1 << 20;

// Keeps a value on one line, which the reader relies on when it splits at '\n'. The backslash must
// be doubled too: C:\new is written C:\\new, since the bare form would read back as "C:", a line
// end and "ew".
std::string escaped(std::string_view value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Undoes escaped(). A NUL byte, a lone backslash at the end or an unknown escape such as \t gives
// false, and `out` then holds only the part decoded so far.
bool unescaped(std::string_view value, std::string& out) {
  out.clear();
  for (std::size_t at = 0; at < value.size(); ++at) {
    if (value[at] == '\0') return false;
    if (value[at] != '\\') {
      out += value[at];
      continue;
    }
    if (++at == value.size()) return false;
    switch (value[at]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

bool read_tick(std::string_view value, bool& out) {
  if (value != "0" && value != "1") return false;
  out = value == "1";
  return true;
}

// from_chars takes a leading minus but no plus or space, and reports overflow as an error. The
// check of `end` refuses leftovers: "12x" fails although 12 was parsed.
bool read_number(std::string_view text, int& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// The path of UTF-8 `path` as the system's file functions take it.
std::filesystem::path file_path(const std::string& path) {
  // Going through u8string makes the bytes count as UTF-8; a plain std::string would be taken in
  // the system's narrow encoding, on Windows a code page.
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

std::string settings_text(const Settings& settings) {
  // Must stay the first line: the reader refuses any other key before it.
  std::string text = std::string(kVersionKey) + "=" + std::to_string(kSettingsVersion) + "\n";
  const auto line = [&](std::string_view key, std::string_view value) {
    text += key;
    text += '=';
    text += escaped(value);
    text += '\n';
  };
  const auto tick = [&](std::string_view key, bool value) { line(key, value ? "1" : "0"); };
  for (const std::string& source : settings.sources) line("source", source);
  line("log", settings.log);
  tick("append", settings.append);
  tick("follow", settings.follow);
  tick("udp", settings.udp);
  line("udp-address", settings.udp_address);
  line("since", settings.since);
  tick("autostart", settings.autostart);
  tick("notifications", settings.notifications);
  if (settings.place) line("window", std::to_string(settings.place->first) + "," + std::to_string(settings.place->second));
  return text;
}

// A repeated "source" adds another entry, while other repeated keys keep the last value. The
// version line counts only once: a second one falls through to the unknown keys and gives the
// defaults.
Settings read_settings_text(std::string_view text) {
  Settings read;
  bool versioned = false;
  std::string value;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};  // a file cut short
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // escaped() writes a value's own carriage return as "\r", so a raw one here belongs to the
    // line end.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on Windows
    if (line.empty()) continue;
    // Splits at the first '=', so a value may hold more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || !unescaped(line.substr(equals + 1), value)) return {};
    const std::string_view key = line.substr(0, equals);
    if (!versioned) {
      int version = 0;
      if (key != kVersionKey || !read_number(value, version) || version != kSettingsVersion) return {};
      versioned = true;
      continue;
    }
    bool good = true;
    if (key == "source") {
      if (value.empty()) return {};
      read.sources.push_back(value);
    } else if (key == "log") {
      read.log = value;
    } else if (key == "append") {
      good = read_tick(value, read.append);
    } else if (key == "follow") {
      good = read_tick(value, read.follow);
    } else if (key == "udp") {
      good = read_tick(value, read.udp);
    } else if (key == "udp-address") {
      read.udp_address = value;
    } else if (key == "since") {
      read.since = value;
    } else if (key == "autostart") {
      good = read_tick(value, read.autostart);
    } else if (key == "notifications") {
      good = read_tick(value, read.notifications);
    } else if (key == "window") {
      const std::size_t comma = value.find(',');
      int left = 0, top = 0;
      // "-8,40" gives left -8 and top 40; "10,20,30" fails, as "20,30" is no whole number. The
      // place set below is dropped with the rest of `read` when this is false.
      good = comma != std::string::npos && read_number(std::string_view(value).substr(0, comma), left) &&
             read_number(std::string_view(value).substr(comma + 1), top);
      read.place = std::make_pair(left, top);
    } else {
      good = false;
    }
    if (!good) return {};
  }
  return versioned ? read : Settings{};
}

std::string settings_folder(const char* xdg_config_home, const char* home, const char* appdata) {
#ifdef _WIN32
  (void)xdg_config_home;
  (void)home;
  if (appdata == nullptr || *appdata == '\0') return {};
  std::string folder = appdata;
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "Torvane\\";
#else
  (void)appdata;
  const std::string folder = config_home(xdg_config_home, home);
  return folder.empty() ? folder : folder + "Torvane/";
#endif
}

// A relative `xdg_config_home` is passed over for `home`: "/home/u" gives "/home/u/.config/", and
// a home of "/" gives "/.config/" without a doubled slash.
std::string config_home(const char* xdg_config_home, const char* home) {
  std::string folder;
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    folder = xdg_config_home;
  } else if (home != nullptr && *home != '\0') {
    folder = home;
    if (folder.back() != '/') folder += '/';
    folder += ".config";
  } else {
    return {};
  }
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string settings_folder() {
#ifdef _WIN32
  // The environment in UTF-8, whatever the code page.
  const wchar_t* const appdata = ::_wgetenv(L"APPDATA");
  if (appdata == nullptr) return {};
  const std::filesystem::path wide(appdata);
  const std::u8string utf8 = wide.u8string();
  const std::string folder(utf8.begin(), utf8.end());
  return settings_folder(nullptr, nullptr, folder.c_str());
#else
  return settings_folder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), nullptr);
#endif
}

std::string settings_path(const std::string& folder) { return folder.empty() ? std::string() : folder + "settings.txt"; }

Settings load_settings(const std::string& path) {
  if (path.empty()) return {};
  try {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file_path(path), error);
    if (error || size > kLargest) return {};
    std::ifstream in(file_path(path), std::ios::binary);
    // A file that could not be opened gives an empty text here, which has no version line and so
    // reads as the defaults.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    return read_settings_text(text);
  } catch (const std::exception&) {
    return {};
  }
}

bool save_settings(const std::string& path, const Settings& settings) {
  if (path.empty()) return false;
  try {
    std::error_code error;
    std::filesystem::create_directories(file_path(path).parent_path(), error);
    const std::string text = settings_text(settings);
    engine::AtomicOutputFile output(path, 64 * 1024);
    output.write(text.data(), text.size());
    output.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<std::pair<int, int>> window_place(const Settings& settings, int left, int top, int width, int height) {
  if (!settings.place) return std::nullopt;
  const auto [x, y] = *settings.place;
  // The right and bottom edges lie outside: with left 0 and width 1920, x 1919 is kept and 1920 is
  // refused.
  if (x < left || y < top || x >= left + width || y >= top + height) return std::nullopt;
  return settings.place;
}

}  // namespace front
