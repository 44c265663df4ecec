#ifndef TORVANE_ENGINE_CONVERSION_H
#define TORVANE_ENGINE_CONVERSION_H

#include <cstdint>
#include <string>

#include "engine/report.h"
#include "front/version.h"

namespace engine {

class Surroundings;

inline constexpr const char* kVersionText = "Wersja " TORVANE_VERSION;
inline constexpr const char* kErrorCaption = "Błąd";
inline constexpr const char* kDoneCaption = "Konwersja zakończona";
inline constexpr const char* kNoSourceText = "Brak pliku źródłowego!";

/// How a run ended, when it did not fail.
struct RunResult {
  enum class Status { NoSource, NotFound, Converted };
  Status status = Status::NoSource;
  std::uint64_t records = 0;
  std::string output_name;
  /// The QSOs the log may hold wrong.
  Report report;
};

/// Converts the ADIF file at `source_path` into its log beside it. No source
/// named, or none found, is told in a message box; the summary box follows a
/// run that wrote at least one line, with the report's lines as its details. A failed file operation throws IoError
/// after the progress window is closed and every file released; an earlier
/// log then stays as it was.
RunResult start(const std::string& source_path, Surroundings& surroundings);

/// The log's name: the source path up to the first point of its file name
/// (points at its very start do not count), followed by ".lxt".
std::string output_name_for(const std::string& source_path);

/// "N QSO(s) zapisanych w pliku NAME".
std::string summary_text(std::uint64_t records, const std::string& output_name);

/// "Plik "PATH" nie został znaleziony!".
std::string not_found_text(const std::string& source_path);

}  // namespace engine

#endif  // TORVANE_ENGINE_CONVERSION_H
