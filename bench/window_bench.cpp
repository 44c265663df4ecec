// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// Times a conversion through the window's code path (progress window, bar,
// input swallowing) against the console's, in one process, interleaved.
#include <iostream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/console_progress_display.h"
#include "engine/conversion.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/qt_progress_display.h"

namespace {

template <typename F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_bench FILE.adi [RUNS]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  ui::TApplication application(argc, argv);
  ui::TForm1 form;
  form.show();
  QApplication::processEvents();
  ui::QtProgressDisplay window(&form);  // the summary box is left out: the run shows none
  cli::ConsoleProgressDisplay console(std::cerr);  // as adif2lxt runs
  std::vector<double> in_window, in_console;
  engine::convert(path, console);  // warm up
  for (int i = 0; i < runs; ++i) {
    in_console.push_back(seconds([&] { engine::convert(path, console); }));
    in_window.push_back(seconds([&] { engine::convert(path, window); }));
  }
  const double w = median(in_window), c = median(in_console);
  std::printf("window's path: %.3fs, adif2lxt's path: %.3fs, ratio %.2fx (medians of %d interleaved runs on %s)\n",
              w, c, w / c, runs, path.c_str());
  return 0;
}
