// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "cli/run_cli.h"

#include <exception>

#include "cli/console_progress_display.h"
#include "engine/conversion.h"
#include "engine/io_error.h"
#include "front/failure.h"
#include "front/outcome.h"
#include "front/texts.h"

namespace cli {
namespace {

void report_error(std::ostream& err, const std::string& text) { err << "Błąd: " << text << '\n' << std::flush; }

}  // namespace

const Program kAdif2lxt{
    "adif2lxt", "Użycie: adif2lxt PLIK.adi...",
    "Zamienia każdy podany log ADIF na log programu Brantel (.lxt) i zapisuje go\n"
    "obok pliku źródłowego: nazwa do pierwszej kropki w nazwie pliku i \".lxt\"\n"
    "(moj.adi daje moj.lxt). Istniejący log o tej nazwie zostaje zastąpiony.\n"
    "Po każdym pliku wypisuje liczbę zapisanych QSO; błędy trafiają na standardowe\n"
    "wyjście błędów, a za nimi wiersze \"Uwaga:\" o QSO, które log może mieć błędne\n"
    "(bez znaku, bez daty, ze skróconym znakiem, imieniem lub QTH, z częstotliwością\n"
    "zamienioną z kHz lub Hz, z poprawioną długością danych, ze znakami \"?\").\n",
    engine::Direction::ToLxt};

const Program kLxt2adif{
    "lxt2adif", "Użycie: lxt2adif PLIK.lxt...",
    "Zamienia każdy podany log programu Brantel (.lxt) na plik ADIF, który przyjmą\n"
    "LoTW, eQSL, QRZ i inne programy, i zapisuje go obok logu: ostatnie rozszerzenie\n"
    "nazwy zastąpione przez \"_lxt.adi\" (moj.lxt daje moj_lxt.adi). Istniejący plik\n"
    "o tej nazwie zostaje zastąpiony. Po każdym pliku wypisuje liczbę zapisanych QSO;\n"
    "błędy trafiają na standardowe wyjście błędów, a za nimi wiersze \"Uwaga:\" o\n"
    "pominiętych wierszach i o QSO, które ADIF zapisuje inaczej niż log (bez daty,\n"
    "bez znaku, emisja S jako SSB, wartość w polu APP_TORVANE_..., znaki \"?\").\n",
    engine::Direction::ToAdif};

int run_cli(const Program& program, const std::vector<std::string>& arguments, std::ostream& out,
            std::ostream& err) {
  const std::string name = program.name;
  ConsoleProgressDisplay console;
  std::vector<std::string> files;
  bool options = true;
  bool quiet = false;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--help") {
      out << program.usage << "\n\n"
          << program.help
          << "\n"
             "Opcje:\n"
             "  --help      wypisuje ten opis\n"
             "  --version   wypisuje wersję programu\n"
             "  -q, --quiet pomija wiersze \"Uwaga:\"\n"
             "  --          kończy opcje (dla plików o nazwach zaczynających się od \"-\")\n"
             "\n"
             "Kod wyjścia: 0, gdy wszystkie pliki skonwertowano; 1, gdy któregoś się nie udało;\n"
             "2, gdy wywołanie jest błędne.\n";
      return kConverted;
    } else if (options && argument == "--version") {
      out << front::kVersionText << '\n';
      return kConverted;
    } else if (options && (argument == "--quiet" || argument == "-q")) {
      quiet = true;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      report_error(err, "nieznana opcja " + front::quoted(argument) + ". Opis: " + name + " --help");
      return kUsage;
    } else {
      files.push_back(argument);
    }
  }
  if (files.empty()) {
    err << program.usage << "\nOpis: " << name << " --help\n";
    return kUsage;
  }

  int status = kConverted;
  for (const std::string& file : files) {
    try {
      const engine::Outcome outcome = engine::convert(file, console, program.direction);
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
