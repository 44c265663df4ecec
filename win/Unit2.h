// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_WIN_UNIT2_H
#define TORVANE_WIN_UNIT2_H

#include <windows.h>

namespace win {

/// The progress window of one conversion: a small window with one bar,
/// created hidden; closing it destroys it.
class TForm2 {
 public:
  /// A hidden window in front of `owner`.
  explicit TForm2(HWND owner);
  ~TForm2();
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;

  HWND Form2 = nullptr;
  HWND ProgressBar1 = nullptr;

  void show();
  /// Closes the window, which destroys it.
  void close();

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void FormClose();
  bool closing_ = false;
};

}  // namespace win

#endif  // TORVANE_WIN_UNIT2_H
