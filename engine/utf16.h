// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_UTF16_H
#define TORVANE_ENGINE_UTF16_H

#include <string>
#include <string_view>

namespace engine {

/// `text` in UTF-16, as Windows takes names and console text. A surrogate
/// written in three bytes (as to_utf8 writes one that stands alone) comes
/// back as that surrogate; every other malformed piece becomes U+FFFD.
std::u16string to_utf16(std::string_view text);

/// `text` in UTF-8. A surrogate that stands alone (a Windows name may hold
/// one) is written in three bytes as if it were a character, so that
/// to_utf16 gives the same name back.
std::string to_utf8(std::u16string_view text);

#ifdef _WIN32
/// The same for Windows' own wide strings (UTF-16 there).
std::wstring to_wide(std::string_view text);
std::string from_wide(std::wstring_view text);
#endif

}  // namespace engine

#endif  // TORVANE_ENGINE_UTF16_H
