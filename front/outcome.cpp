// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/outcome.h"

#include <iterator>

#include "engine/io_error.h"
#include "front/texts.h"

namespace front {
namespace {

// In the order of engine::Note; a text missing here does not build.
constexpr const char* kNoteTexts[] = {
    "bez znaku wywoławczego",
    "bez daty",
    "ze skróconym znakiem",
    "z częstotliwością w kHz lub Hz zamienioną na MHz",
    "z poprawioną długością danych",
    "ze skróconym imieniem lub QTH",
    "ze znakami zapisanymi jako \"?\"",
};
static_assert(std::size(kNoteTexts) == engine::kNoteCount, "a text for every note");

std::string failure_text(const engine::Outcome& outcome) {
  switch (outcome.failure) {
    case engine::Outcome::Failure::File:
      return outcome.failure_text;
    case engine::Outcome::Failure::OutOfMemory:
      return "Za mało pamięci, by skonwertować plik " + engine::quoted(outcome.source_path) +
             ". Poprzedni log pozostał bez zmian.";
    case engine::Outcome::Failure::None:
    case engine::Outcome::Failure::Unexpected:
      break;
  }
  return kUnexpectedText;
}

}  // namespace

std::string summary_text(std::uint64_t records, const std::string& output_name) {
  return std::to_string(records) + " QSO(s) zapisanych w pliku " + output_name;
}

std::vector<std::string> report_lines(const engine::Report& report) {
  std::vector<std::string> lines;
  for (std::size_t kind = 0; kind < engine::kNoteCount; ++kind) {
    if (report.counts[kind] == 0) continue;
    std::string text = std::to_string(report.counts[kind]) + " QSO " + kNoteTexts[kind] + ": ";
    for (std::size_t i = 0; i < report.first[kind].size(); ++i) {
      const engine::Report::Qso& qso = report.first[kind][i];
      if (i > 0) text += ", ";
      text += "QSO " + std::to_string(qso.number) + " (wiersz " + std::to_string(qso.line) + ")";
    }
    if (report.counts[kind] > engine::Report::kShown) text += ", …";
    lines.push_back(text);
  }
  return lines;
}

Message outcome_message(const engine::Outcome& outcome) {
  using Status = engine::Outcome::Status;
  switch (outcome.status) {
    case Status::NoSource:
      return {kNoSourceText, kErrorCaption, true, {}};
    case Status::NotFound:
      return {"Plik " + engine::quoted(outcome.source_path) + " nie został znaleziony!", kErrorCaption, true, {}};
    case Status::Converted: {
      Message message{summary_text(outcome.records, outcome.output_name), kDoneCaption, false, {}};
      for (const std::string& line : report_lines(outcome.report))
        message.details += (message.details.empty() ? "" : "\n") + line;
      return message;
    }
    case Status::NoQso:
      return {"W pliku " + engine::quoted(outcome.source_path) + " nie ma żadnego QSO; poprzedni log " +
                  outcome.output_name + " pozostał bez zmian.",
              kDoneCaption, false, {}};
    case Status::Failed:
      break;
  }
  return {failure_text(outcome), kErrorCaption, true, {}};
}

}  // namespace front
