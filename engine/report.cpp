#include "engine/report.h"

#include <algorithm>

#include "engine/block16.h"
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
  std::vector<Report::Qso*> wanted;
  for (auto& kind : report.first)
    for (Report::Qso& qso : kind) wanted.push_back(&qso);
  std::sort(wanted.begin(), wanted.end(), [](const Report::Qso* a, const Report::Qso* b) { return a->position < b->position; });
  std::uint64_t line = 1, at = 0;
  unsigned after_cr = 0;  // 1 when the byte before `at` is a CR
  for (Report::Qso* qso : wanted) {
    while (at < qso->position) {
      const InputFile::Chunk chunk = input.at(at);
      if (chunk.size == 0) break;
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, qso->position - at));
      // Sixteen bytes at a time (a chunk may be read past its end): a CR ends
      // a line, and so does an LF unless a CR ended it already.
      for (std::size_t i = 0; i < n; i += 16) {
        const Block16 bytes(chunk.data + i);
        const unsigned within = n - i < 16 ? Block16::first(n - i) : Block16::first(16);
        const unsigned cr = bytes.where('\r') & within, lf = bytes.where('\n') & within;
        line += static_cast<unsigned>(__builtin_popcount(cr)) +
                static_cast<unsigned>(__builtin_popcount(lf & ~((cr << 1) | after_cr)));
        after_cr = n - i < 16 ? (cr >> (n - i - 1)) & 1 : cr >> 15;
      }
      at += n;
    }
    qso->line = line;
  }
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
