// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Times the check of a whole log alone: finding its end and telling whether
// it is written in UTF-8.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/input_file.h"
#include "tests/source_scan.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scan_bench FILE.adi [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::vector<double> times;
  test_support::SourceScan scan;
  for (int i = 0; i <= runs; ++i) {
    engine::InputFile input(argv[1]);
    const auto start = std::chrono::steady_clock::now();
    scan = test_support::scan_source(input);
    if (i > 0) times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("checking alone (end and encoding): %.1f ms, %.0f MB/s, %s (median of %d runs on %s)\n",
              times[times.size() / 2] * 1000, static_cast<double>(scan.length) / 1e6 / times[times.size() / 2],
              scan.utf8 ? "UTF-8" : "not UTF-8", runs, argv[1]);
  return 0;
}
