// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "cli/windows_console.h"

#include <windows.h>

#include "engine/utf16.h"

namespace cli {
namespace {

// How many bytes at the end of `text` begin a character that is not whole
// yet: they wait for the rest.
std::size_t cut_character(const std::string& text) {
  // Three bytes back are enough: a UTF-8 character has at most four, so an unfinished one has at
  // most three.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    // With "ą" (C4 85) cut after C4, length 2 > back 1 keeps one byte; whole, 2 > 2 fails and
    // nothing waits.
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

WindowsOutput::WindowsOutput(unsigned long which) : handle_(::GetStdHandle(which)) {
  DWORD mode = 0;
  // GetConsoleMode fails on a file or a pipe, which tells them from a console.
  console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &mode) != 0;
}

WindowsOutput::~WindowsOutput() { sync(); }

// No put area is ever set, so single characters arrive here and gather in `pending_` until a
// flush.
WindowsOutput::int_type WindowsOutput::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) pending_ += traits_type::to_char_type(c);
  return traits_type::not_eof(c);
}

std::streamsize WindowsOutput::xsputn(const char* data, std::streamsize size) {
  pending_.append(data, static_cast<std::size_t>(size));
  return size;
}

int WindowsOutput::sync() {
  // Without a usable handle the text is dropped and success returned, so the stream stays good.
  if (pending_.empty() || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
    pending_.clear();
    return 0;
  }
  bool ok = true;
  if (console_) {
    const std::size_t keep = cut_character(pending_);
    const std::wstring wide = engine::to_wide(std::string_view(pending_).substr(0, pending_.size() - keep));
    // A call may write only part, so the rest is tried again; zero written counts as failure, or
    // this could loop forever.
    for (std::size_t done = 0; done < wide.size() && ok;) {
      DWORD put = 0;
      ok = ::WriteConsoleW(handle_, wide.data() + done, static_cast<DWORD>(wide.size() - done), &put, nullptr) != 0 &&
           put > 0;
      done += put;
    }
    // The cut character's bytes stay for the next flush; the rest goes even after a failure, so
    // nothing is written twice.
    pending_.erase(0, pending_.size() - keep);
  } else {
    for (std::size_t done = 0; done < pending_.size() && ok;) {
      DWORD put = 0;
      ok = ::WriteFile(handle_, pending_.data() + done, static_cast<DWORD>(pending_.size() - done), &put, nullptr) != 0 &&
           put > 0;
      done += put;
    }
    pending_.clear();
  }
  return ok ? 0 : -1;
}

}  // namespace cli
