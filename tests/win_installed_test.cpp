// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// The installed Torvane, as Explorer starts it for a file under "Otwórz za
// pomocą": with the command that the installer wrote for the file's type.
// Run by scripts/test-installer in the Wine prefix it installed into.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"
#include "tests/win_driver.h"

namespace {

using test_support::TempDir;
using test_support::to_wide;
using test_support::Torvane;
using test_support::window_text;

// The command that opens a file of `progid` ("...\torvane.exe" "%1").
std::wstring open_command(const wchar_t* progid) {
  const std::wstring key = std::wstring(L"Software\\Classes\\") + progid + L"\\shell\\open\\command";
  wchar_t value[2048] = {};
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return {};
  return value;
}

TEST(InstalledTorvaneTest, OpenedForAFileShowsItInTheEditBox) {
  for (const auto& [progid, name] : {std::pair{L"Torvane.AdifLog", "moj.adi"}, std::pair{L"Torvane.BrantelLog", "moj.lxt"}}) {
    SCOPED_TRACE(name);
    TempDir dir;
    test_support::write_file(dir.file(name), "<CALL:5>Q1XYZ <EOR>\r\n");
    std::wstring command = open_command(progid);
    ASSERT_NE(command.find(L"\\Torvane\\torvane.exe\" \"%1\""), std::wstring::npos) << test_support::from_wide(command);
    const std::wstring file = test_support::native(dir.file(name)).make_preferred().wstring();
    command.replace(command.find(L"%1"), 2, file);
    Torvane torvane(command, dir.path(), true);
    ASSERT_NE(torvane.form, nullptr);
    EXPECT_EQ(window_text(torvane.edit), test_support::from_wide(file));
  }
}

}  // namespace
