// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Times the conversion's own work alone, in one process: a log read record by
// record (its blocks read ahead and checked beside, as adif2lxt reads them)
// and every record made into its line, nothing written. The fastest of the
// runs is the one the machine disturbed least.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/adif_reader.h"
#include "engine/input_file.h"
#include "engine/line_builder.h"
#include "engine/log_layout.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: read_bench FILE.adi [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
  std::vector<double> times;
  std::uint64_t lines = 0;
  unsigned notes = 0;
  for (int i = 0; i <= runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    engine::InputFile input(argv[1]);
    engine::AdifReader reader(input);
    char line[engine::kLineLength + engine::kBlockRoom];
    lines = 0;
    reader.read_all(
        [&](const engine::Record& record) {
          notes |= engine::build_line(record, engine::RoomyBytes::of(line));
          ++lines;
        },
        [&] { lines = 0; });
    if (i > 0) times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("reading and lines alone: fastest %.1f ms, median %.1f ms (%d runs, %llu lines, notes %x) on %s\n",
              times.front() * 1000, times[times.size() / 2] * 1000, runs, static_cast<unsigned long long>(lines), notes,
              argv[1]);
  return 0;
}
