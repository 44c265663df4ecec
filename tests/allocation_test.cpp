// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Memory that runs out right after a file was opened or created: a program
// of its own, since its array new stands in for every allocation of arrays in
// it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "engine/atomic_output.h"
#include "engine/input_file.h"
#include "tests/test_support.h"

// Arrays larger than this cannot be had in this program: a test sets it to
// make an allocation fail as when memory runs out.
std::atomic<std::size_t> array_limit{~std::size_t{0}};

void* operator new[](std::size_t size) {
  if (size > array_limit) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using test_support::TempDir;
using test_support::write_file;

// The number of files this process holds open.
std::size_t open_files() {
#ifdef _WIN32
  DWORD count = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &count);
  return count;
#else
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
#endif
}

// A buffer that cannot be had: the file opened before it is closed again,
// and no temporary file is left behind.
TEST(FileTest, FailedAllocationLeavesNoFileOpenAndNothingBehind) {
  TempDir dir;
  write_file(dir.file("moj.adi"), "<CALL:3>Q1A <EOR>");
  write_file(dir.file("moj.lxt"), "old");
  const std::size_t before = open_files();
  array_limit = std::size_t{1} << 20;
  const std::size_t too_much = std::size_t{1} << 21;
  EXPECT_THROW(engine::InputFile(dir.file("moj.adi"), too_much), std::bad_alloc);
  EXPECT_THROW(engine::AtomicOutputFile(dir.file("moj.lxt"), too_much), std::bad_alloc);
  array_limit = ~std::size_t{0};
  EXPECT_EQ(open_files(), before);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"moj.adi", "moj.lxt"}));
  EXPECT_EQ(test_support::read_file(dir.file("moj.lxt")), "old");
}

}  // namespace
