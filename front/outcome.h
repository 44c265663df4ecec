// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_OUTCOME_H
#define TORVANE_FRONT_OUTCOME_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/conversion.h"

namespace front {

/// What a program tells of a run's outcome: the windows as a box (caption,
/// icon, text, the details a click away), adif2lxt as a line on standard
/// output, or on standard error after "Błąd: " when `error`.
struct Message {
  std::string text;
  std::string caption;
  bool error = false;
  /// The report's lines, one a line; empty when there is nothing to report.
  std::string details;
};

/// `parts`: more parts of a summary of QSOs written, in its parenthesis
/// after the others ("od WSJT-X przez UDP").
Message outcome_message(const engine::Outcome& outcome, const std::vector<std::string>& parts = {});

/// The Polish plural's three forms of a noun after a number: 1, the
/// numbers that end in 2, 3 or 4 but not in 12, 13 or 14, and the rest.
enum class PluralForm { One, Few, Many };
PluralForm plural_form(std::uint64_t count);

/// A run of several `sources` into `output_name` that failed: none of them
/// was written.
std::string several_kept_text(const std::string& output_name, const std::vector<std::string>& sources);

/// The outcome of a run of several sources into one log, as one: the
/// first's, with the QSOs of them all counted (the report's lines stay each
/// source's own).
engine::Outcome together(const std::vector<engine::Outcome>& outcomes);

/// "N QSO(s) zapisanych w pliku NAME".
std::string summary_text(std::uint64_t records, const std::string& output_name);

/// One line a kind of the report that occurred, in the order of the notes:
/// "2 QSO bez daty: QSO 5 (wiersz 17), QSO 6 (wiersz 19)", ", …" after the
/// fifth when there are more; the way back first tells the lines it left
/// out: "pominięte puste wiersze (2): wiersz 1, wiersz 7".
std::vector<std::string> report_lines(const engine::Outcome& outcome);

}  // namespace front

#endif  // TORVANE_FRONT_OUTCOME_H
