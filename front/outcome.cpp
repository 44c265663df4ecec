// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/outcome.h"

#include <iterator>

#include "engine/adif_writer.h"
#include "front/failure.h"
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
// kNoteTexts is indexed by the note's number. Only the count is checked here, not the order: a
// text put in the wrong place would build and be shown with another note's QSOs.
static_assert(std::size(kNoteTexts) == engine::kNoteCount, "a text for every note");

// In the order of engine::AdifNote: the lines left out, then the QSOs.
constexpr const char* kAdifNoteTexts[] = {
    "pominięte wiersze bez układu logu",
    "pominięte puste wiersze",
    "bez daty",
    "bez znaku wywoławczego",
    "z emisją S zapisaną jako SSB",
    // In the order of engine::DataMode.
    "z emisją S zapisaną jako FT8 (z częstotliwości)",
    "z emisją S zapisaną jako FT4 (MFSK, z częstotliwości)",
    "z emisją S zapisaną jako JT65 (z częstotliwości)",
    "z emisją S zapisaną jako JT9 (z częstotliwości)",
    "z emisją S zapisaną jako PSK (emisja cyfrowa poza zakresami fonii, log nie podaje jaka)",
    "na podzakresie satelitarnym, zapisanych jako łączności naziemne (log nie ma pól PROP_MODE i SAT_NAME)",
    "z wartością spoza ADIF zachowaną w polu APP_TORVANE_…",
    "ze znakami zapisanymi jako \"?\"",
};
// A kind's index also picks its bit in engine::kQsoNotes, so the texts have to keep the order of
// that mask too, or report_lines() would tell lines as QSOs.
static_assert(std::size(kAdifNoteTexts) == engine::kAdifNoteCount, "a text for every note of the way back");

std::string failed_run_text(const engine::Outcome& outcome) {
  switch (outcome.failure) {
    case engine::Outcome::Failure::File:
      return file_failure_text(outcome.file_failure);
    case engine::Outcome::Failure::NotALog:
      // The path kept with the failure goes first, as it may name another file than the source;
      // the source stands in when it is empty.
      return not_a_log_text(outcome.file_failure.path.empty() ? outcome.source_path : outcome.file_failure.path,
                            outcome.not_a_log);
    case engine::Outcome::Failure::OutOfMemory:
      return out_of_memory_text(outcome.source_path);
    case engine::Outcome::Failure::None:
    case engine::Outcome::Failure::Unexpected:
      break;
  }
  return kUnexpectedText;
}

// " (K spoza zakresu dat pominięto)" when a range of dates left QSOs out.
std::string range_text(const engine::Outcome& outcome) {
  // Empty when nothing was left out, so that callers can append the result without a check of
  // their own.
  if (outcome.out_of_range == 0) return {};
  return " (" + std::to_string(outcome.out_of_range) + " spoza zakresu dat pominięto)";
}

// "było" or "były" after a number: "były" where it ends in 2, 3 or 4 but
// not in 12, 13 or 14.
const char* were(std::uint64_t count) { return plural_form(count) == PluralForm::Few ? "były" : "było"; }

// The parts that follow a summary, in one parenthesis: " (A, B)".
std::string parenthesis(const std::vector<std::string>& parts) {
  std::string text;
  // The text still being empty marks the first part, which opens the parenthesis; with no parts at
  // all the result is empty, not "()".
  for (const std::string& part : parts) text += (text.empty() ? " (" : ", ") + part;
  return text.empty() ? text : text + ")";
}

}  // namespace

engine::Outcome together(const std::vector<engine::Outcome>& outcomes) {
  // `outcomes` must not be empty: front() of an empty vector is undefined. Status, names and
  // failure stay those of the first outcome, and the report is cleared because its examples belong
  // to one source only.
  engine::Outcome run = outcomes.front();
  run.report = {};
  // Starts at 1, since the copy already holds the first outcome's counts.
  for (std::size_t i = 1; i < outcomes.size(); ++i) {
    run.records += outcomes[i].records;
    run.held += outcomes[i].held;
    run.out_of_range += outcomes[i].out_of_range;
  }
  return run;
}

std::string several_kept_text(const std::string& output_name, const std::vector<std::string>& sources) {
  std::string names;
  for (const std::string& source : sources) names += (names.empty() ? "" : ", ") + quoted(source);
  return "Pliki " + names + " trafiają do pliku " + output_name + " tylko razem: nie zapisano żadnego z nich, plik " +
         output_name + " pozostał bez zmian.";
}

std::string summary_text(std::uint64_t records, const std::string& output_name) {
  return std::to_string(records) + " QSO(s) zapisanych w pliku " + output_name;
}

std::vector<std::string> report_lines(const engine::Outcome& outcome) {
  const engine::Report& report = outcome.report;
  // The direction of the run picks the set of notes, and with it the table of texts and the number
  // of kinds; both have to go together, as the tables differ in length.
  const bool back = report.of == engine::Report::Of::Adif;
  const std::size_t kinds = back ? engine::kAdifNoteCount : engine::kNoteCount;
  std::vector<std::string> lines;
  // Not a note of the report but a warning put before them all, and only for a run that wrote its
  // log.
  if (outcome.status == engine::Outcome::Status::Converted && outcome.other_names > 0)
    lines.push_back("log ma też inne nazwy (dowiązania twarde: " + std::to_string(outcome.other_names) +
                    "); pod nimi została poprzednia treść, bez dopisanych QSO");
  for (std::size_t kind = 0; kind < kinds; ++kind) {
    if (report.counts[kind] == 0) continue;
    // The way back's first kinds count lines, not QSOs.
    const bool lines_left_out = back && ((engine::kQsoNotes >> kind) & 1) == 0;
    const std::string count = std::to_string(report.counts[kind]);
    // The count stands after the text for lines and before it for QSOs: "pominięte puste wiersze
    // (2): " but "2 QSO bez daty: ".
    std::string text = lines_left_out ? std::string(kAdifNoteTexts[kind]) + " (" + count + "): "
                                      : count + " QSO " + (back ? kAdifNoteTexts : kNoteTexts)[kind] + ": ";
    // Only the examples kept in the report are listed, while the count before them is the full
    // one.
    for (std::size_t i = 0; i < report.first[kind].size(); ++i) {
      const engine::Report::Qso& qso = report.first[kind][i];
      if (i > 0) text += ", ";
      if (lines_left_out)
        text += "wiersz " + std::to_string(qso.line);
      else
        text += "QSO " + std::to_string(qso.number) +
                (qso.line != 0 ? " (wiersz " + std::to_string(qso.line) + ")" : "");  // a datagram's: no line
    }
    // The full count is compared, not the number of examples, so the ellipsis appears only when
    // some were left unnamed.
    if (report.counts[kind] > engine::Report::kShown) text += ", …";
    lines.push_back(text);
  }
  return lines;
}

PluralForm plural_form(std::uint64_t count) {
  const std::uint64_t last = count % 10, last_two = count % 100;
  if (count == 1) return PluralForm::One;
  // 22 ends in 2 and is Few; 112 does too, but its last two digits are 12, so it is Many. 0 and 21
  // are Many as well, since One is the number 1 alone.
  return last >= 2 && last <= 4 && (last_two < 12 || last_two > 14) ? PluralForm::Few : PluralForm::Many;
}

// Each status returns its own message, except Failed, which leaves the switch for the return at
// the end. `more` is used for Converted only; the other messages ignore it.
Message outcome_message(const engine::Outcome& outcome, const std::vector<std::string>& more) {
  using Status = engine::Outcome::Status;
  switch (outcome.status) {
    case Status::NoSource:
      return {kNoSourceText, kErrorCaption, true, {}};
    case Status::NotFound:
      return {"Plik " + quoted(outcome.source_path) + " nie został znaleziony!", kErrorCaption, true, {}};
    case Status::Converted: {
      // Appending where no log stood, and nothing to write: the empty log a plain run makes.
      const bool added = outcome.appending && (outcome.earlier_log || outcome.records > 0);
      std::vector<std::string> parts;
      if (added && outcome.held > 0) parts.push_back(std::to_string(outcome.held) + " już w nim " + were(outcome.held));
      if (outcome.out_of_range > 0) parts.push_back(std::to_string(outcome.out_of_range) + " spoza zakresu dat pominięto");
      parts.insert(parts.end(), more.begin(), more.end());
      // An appending run with 3 records, 2 held and 4 out of range gives "3 QSO(s) dopisanych do
      // pliku NAME (2 już w nim były, 4 spoza zakresu dat pominięto)".
      const std::string text = added ? std::to_string(outcome.records) + " QSO(s) dopisanych do pliku " + outcome.output_name
                                     : summary_text(outcome.records, outcome.output_name);
      Message message{text + parenthesis(parts), kDoneCaption, false, {}};
      // The line break goes before each line but the first, so the details neither begin nor end
      // with one.
      for (const std::string& line : report_lines(outcome))
        message.details += (message.details.empty() ? "" : "\n") + line;
      return message;
    }
    case Status::NoQso:
      // With 4 QSOs out of range the sentence goes on "z zakresu dat (4 spoza zakresu dat
      // pominięto)": the file may well hold QSOs, only none within the dates.
      return {"W pliku " + quoted(outcome.source_path) + " nie ma żadnego QSO" +
                  (outcome.out_of_range > 0 ? " z zakresu dat" + range_text(outcome) : "") + "; poprzedni log " +
                  outcome.output_name + " pozostał bez zmian.",
              kDoneCaption, false, {}};
    // Not an error: everything was in the log before, so nothing had to be written.
    case Status::AllHeld:
      return {"Wszystkie QSO z pliku " + quoted(outcome.source_path) + " (" + std::to_string(outcome.held) +
                  ") są już w logu " + outcome.output_name + range_text(outcome) + "; log pozostał bez zmian.",
              kDoneCaption, false, {}};
    case Status::Stopped:
      return {"Zatrzymano; log " + outcome.output_name + " pozostał bez zmian.", kDoneCaption, false, {}};
    case Status::Failed:
      break;
  }
  return {failed_run_text(outcome), kErrorCaption, true, {}};
}

}  // namespace front
