// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_ENGINE_REPORT_H
#define TORVANE_ENGINE_REPORT_H

#include <array>
#include <cstdint>
#include <vector>

#include "engine/record.h"

namespace engine {

class InputFile;

/// What of a run the user is told of beside its summary, by kind (a bit of
/// Note for a log, of AdifNote for the way back): how many, and the first
/// few of each with their place in the output and in the source.
struct Report {
  static constexpr std::size_t kShown = 5;
  /// Room for the kinds of either way.
  static constexpr std::size_t kKinds = 16;

  struct Qso {
    std::uint64_t number;        // its line in the log, or its record in the ADIF, from 1
    std::uint64_t position = 0;  // where the "<" of its first field stands in the source
    std::uint64_t line = 0;      // its line in the source, from 1 (for a log: once find_lines() ran)
  };

  /// What the kinds are: a log's notes (Note bits) or the way back's
  /// (AdifNote bits, which count lines left out as well as QSOs).
  enum class Of { Log, Adif };
  Of of = Of::Log;
  std::array<std::uint64_t, kKinds> counts{};
  std::array<std::vector<Qso>, kKinds> first;

  /// Counts `qso` in each kind of `kinds` (bits).
  void add(unsigned kinds, const Qso& qso) {
    for (std::size_t kind = 0; kinds != 0; ++kind, kinds >>= 1)
      if ((kinds & 1) != 0 && counts[kind]++ < kShown) first[kind].push_back(qso);
  }
  void add(unsigned notes, std::uint64_t number, std::uint64_t position) { add(notes, Qso{number, position}); }
  /// Counts nothing any more; its kind stays.
  void clear() {
    const Of kind = of;
    *this = Report();
    of = kind;
  }
  bool empty() const {
    for (const std::uint64_t count : counts)
      if (count != 0) return false;
    return true;
  }
};
static_assert(kNoteCount <= Report::kKinds, "room in the report for every note");

/// Finds the source's line of every QSO shown: a line ends at LF, at CR LF
/// and at a lone CR. Reads the source only as far as the last of them.
void find_lines(Report& report, InputFile& input);

}  // namespace engine

#endif  // TORVANE_ENGINE_REPORT_H
