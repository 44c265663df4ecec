// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "cli/run_cli.h"

#include <algorithm>
#include <exception>

#include "cli/console_progress_display.h"
#include "engine/conversion.h"
#include "engine/io_error.h"
#include "engine/log_line.h"
#include "front/failure.h"
#include "front/outcome.h"
#include "front/texts.h"

namespace cli {
namespace {

void report_error(std::ostream& err, const std::string& text) { err << "Błąd: " << text << '\n' << std::flush; }

}  // namespace

const Program kAdif2lxt{
    "adif2lxt", "Użycie: adif2lxt [-a] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.adi...",
    "Zamienia każdy podany log ADIF na log programu Brantel (.lxt) i zapisuje go\n"
    "obok pliku źródłowego: nazwa do pierwszej kropki w nazwie pliku i \".lxt\"\n"
    "(moj.adi daje moj.lxt). Istniejący log o tej nazwie zostaje zastąpiony.\n"
    "Po każdym pliku wypisuje liczbę zapisanych QSO; błędy trafiają na standardowe\n"
    "wyjście błędów, a za nimi wiersze \"Uwaga:\" o QSO, które log może mieć błędne\n"
    "(bez znaku, bez daty, ze skróconym znakiem, imieniem lub QTH, z częstotliwością\n"
    "zamienioną z kHz lub Hz, z poprawioną długością danych, ze znakami \"?\").\n"
    "Z opcją -a (--append) log nie jest zastępowany: dostaje na końcu tylko te QSO,\n"
    "których jeszcze nie ma (ten sam wiersz albo ten sam znak, pasmo i emisja\n"
    "w czasie różniącym się najwyżej o 2 minuty), a bez nowych QSO zostaje bez zmian.\n",
    engine::Direction::ToLxt, true};

const Program kLxt2adif{
    "lxt2adif", "Użycie: lxt2adif [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.lxt...",
    "Zamienia każdy podany log programu Brantel (.lxt) na plik ADIF, który przyjmą\n"
    "LoTW, eQSL, QRZ i inne programy, i zapisuje go obok logu: ostatnie rozszerzenie\n"
    "nazwy zastąpione przez \"_lxt.adi\" (moj.lxt daje moj_lxt.adi). Istniejący plik\n"
    "o tej nazwie zostaje zastąpiony. Po każdym pliku wypisuje liczbę zapisanych QSO;\n"
    "błędy trafiają na standardowe wyjście błędów, a za nimi wiersze \"Uwaga:\" o\n"
    "pominiętych wierszach i o QSO, które ADIF zapisuje inaczej niż log (bez daty,\n"
    "bez znaku, emisja S jako SSB lub emisja cyfrowa, wartość w polu APP_TORVANE_...,\n"
    "znaki \"?\").\n",
    engine::Direction::ToAdif, false};

int run_cli(const Program& program, const std::vector<std::string>& arguments, std::ostream& out,
            std::ostream& err) {
  const std::string name = program.name;
  ConsoleProgressDisplay console(err);
  std::vector<std::string> files;
  bool options = true;
  bool quiet = false;
  engine::Options run_options;
  // The options given so far, by their long names: each may be given once.
  std::vector<std::string> given;
  const auto twice = [&](const std::string& option, const std::string& argument) {
    if (std::find(given.begin(), given.end(), option) == given.end()) {
      given.push_back(option);
      return false;
    }
    report_error(err, "Opcja " + front::quoted(argument) + " została podana dwa razy. Opis: " + name + " --help");
    return true;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options && (argument == "--since" || argument == "--until" || argument.starts_with("--since=") ||
                    argument.starts_with("--until="))) {
      const bool since = argument.starts_with("--since");
      const std::string option = since ? "--since" : "--until";
      std::string value;
      bool has_value = true;
      if (argument.size() > 7) {
        value = argument.substr(8);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        has_value = false;
      }
      // A value that is another option ("--since --until DATE") is no date.
      if (!has_value || (value.size() > 1 && value[0] == '-')) {
        report_error(err, "Opcja " + front::quoted(option) + " wymaga daty RRRR-MM-DD. Opis: " + name + " --help");
        return kUsage;
      }
      if (twice(option, argument)) return kUsage;
      const std::uint32_t date = engine::iso_date(value);
      if (date == 0) {
        report_error(err, front::bad_date_text(value) + " Opis: " + name + " --help");
        return kUsage;
      }
      (since ? run_options.since : run_options.until) = date;
    } else if (options && program.appends && (argument == "--append" || argument == "-a")) {
      if (twice("--append", argument)) return kUsage;
      run_options.append = true;
    } else if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--help") {
      out << program.usage << "\n\n"
          << program.help
          << "\n"
             "Opcje:\n"
             "  --help      wypisuje ten opis\n"
             "  --version   wypisuje wersję programu\n"
             "  -q, --quiet pomija wiersze \"Uwaga:\"\n"
          << (program.appends ? "  -a, --append\n"
                                "              dopisuje do logu tylko nowe QSO\n"
                              : "")
          << "  --since RRRR-MM-DD\n"
             "              tylko QSO od tego dnia (włącznie; według daty w wierszu logu)\n"
             "  --until RRRR-MM-DD\n"
             "              tylko QSO do tego dnia (włącznie)\n"
             "  --          kończy opcje (dla plików o nazwach zaczynających się od \"-\")\n"
             "\n"
             "Kod wyjścia: 0, gdy wszystkie pliki skonwertowano; 1, gdy któregoś się nie udało;\n"
             "2, gdy wywołanie jest błędne.\n";
      return kConverted;
    } else if (options && argument == "--version") {
      out << front::kVersionText << '\n';
      return kConverted;
    } else if (options && (argument == "--quiet" || argument == "-q")) {
      if (twice("--quiet", argument)) return kUsage;
      quiet = true;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      report_error(err, "Nieznana opcja " + front::quoted(argument) + ". Opis: " + name + " --help");
      return kUsage;
    } else {
      files.push_back(argument);
    }
  }
  if (run_options.since != 0 && run_options.until != 0 && run_options.since > run_options.until) {
    report_error(err, "Data --since jest późniejsza niż data --until. Opis: " + name + " --help");
    return kUsage;
  }
  if (files.empty()) {
    err << program.usage << "\nOpis: " << name << " --help\n";
    return kUsage;
  }

  int status = kConverted;
  for (const std::string& file : files) {
    try {
      const engine::Outcome outcome = engine::convert(file, console, program.direction, run_options);
      const front::Message message = front::outcome_message(outcome);
      if (message.error) {
        report_error(err, message.text);
        status = kFailed;
      } else {
        out << message.text << '\n' << std::flush;
      }
      if (!quiet)
        for (const std::string& line : front::report_lines(outcome))
          err << "Uwaga: " << front::quoted(file) << ": " << line << '\n' << std::flush;
    } catch (const std::exception& e) {  // a failure on the way out: the words of the windows' report
      report_error(err, front::failure_text(e));
      status = kFailed;
    }
  }
  return status;
}

}  // namespace cli
