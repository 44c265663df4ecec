#include "engine/report.h"

#include "engine/file.h"

namespace engine {
namespace {

constexpr const char* kKindTexts[kNoteCount] = {
    "bez znaku wywoławczego",
    "bez daty",
    "ze skróconym znakiem",
    "z częstotliwością w kHz lub Hz zamienioną na MHz",
    "z poprawioną długością danych",
    "ze skróconym imieniem lub QTH",
    "ze znakami zapisanymi jako \"?\"",
};

}  // namespace

void find_lines(Report& report, InputFile& input) {
  for (auto& kind : report.first)
    for (Report::Qso& qso : kind) qso.line = input.line_of(qso.position);
}

std::vector<std::string> report_lines(const Report& report) {
  std::vector<std::string> lines;
  for (std::size_t kind = 0; kind < kNoteCount; ++kind) {
    if (report.counts[kind] == 0) continue;
    std::string text = std::to_string(report.counts[kind]) + " QSO " + kKindTexts[kind] + ": ";
    for (std::size_t i = 0; i < report.first[kind].size(); ++i) {
      const Report::Qso& qso = report.first[kind][i];
      if (i > 0) text += ", ";
      text += "QSO " + std::to_string(qso.number) + " (wiersz " + std::to_string(qso.line) + ")";
    }
    if (report.counts[kind] > Report::kShown) text += ", …";
    lines.push_back(text);
  }
  return lines;
}

}  // namespace engine
