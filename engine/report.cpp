// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "engine/report.h"

#include "engine/input_file.h"

namespace engine {
void find_lines(Report& report, InputFile& input) {
  for (auto& kind : report.first)
    for (Report::Qso& qso : kind) qso.line = input.line_of(qso.position);
}

}  // namespace engine
