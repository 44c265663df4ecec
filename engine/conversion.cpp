#include "engine/conversion.h"

#include <new>

#include "engine/adif_reader.h"
#include "engine/file.h"
#include "engine/io_error.h"
#include "engine/line_builder.h"
#include "engine/platform.h"
#include "engine/record.h"
#include "engine/surroundings.h"

namespace engine {

std::string output_name_for(const std::string& source_path) {
  std::size_t name = file_name_start(source_path);
  while (name < source_path.size() && source_path[name] == '.') ++name;
  const std::size_t point = source_path.find('.', name);
  return source_path.substr(0, point) + ".lxt";
}

std::string summary_text(std::uint64_t records, const std::string& output_name) {
  return std::to_string(records) + " QSO(s) zapisanych w pliku " + output_name;
}

std::string not_found_text(const std::string& source_path) {
  return "Plik " + quoted(source_path) + " nie został znaleziony!";
}

namespace {

constexpr const char* kLineEnd = "\r\n";

// Closes the run's progress window however the run ends.
class ProgressWindow {
 public:
  explicit ProgressWindow(Surroundings& surroundings) : surroundings_(surroundings) {
    surroundings_.create_progress();
  }
  ~ProgressWindow() { close(); }
  void close() noexcept {
    if (open_) surroundings_.close_progress();
    open_ = false;
  }

 private:
  Surroundings& surroundings_;
  bool open_ = true;
};

// The run itself; start() adds what it says when memory runs out.
RunResult run(const std::string& source_path, Surroundings& surroundings) {
  if (source_path.empty()) {
    surroundings.message_box(kNoSourceText, kErrorCaption, Icon::Error);
    return {};
  }
  RunResult result;
  ProgressWindow progress(surroundings);
  if (!regular_file_exists(source_path)) {
    surroundings.message_box(not_found_text(source_path), kErrorCaption, Icon::Error);
    result.status = RunResult::Status::NotFound;
    return result;
  }
  InputFile input(source_path);
  surroundings.set_progress_maximum(input.size());

  result.output_name = output_name_for(source_path);
  FileIdentity output_identity;
  if (platform::identity_of(result.output_name, output_identity) && output_identity == input.identity())
    throw IoError("Plik " + quoted(source_path) + " jest zarazem plikiem logu " + quoted(result.output_name) +
                  ": zapis logu zniszczyłby dane źródłowe. Plik pozostał bez zmian; nadaj mu inną nazwę.");
  if (platform::is_directory(result.output_name))
    throw IoError("Nie można zapisać pliku " + quoted(result.output_name) + ": pod tą nazwą jest folder.");
  AtomicOutputFile output(result.output_name);
  surroundings.show_progress();

  AdifReader reader(input);
  reader.read_all(
      [&](const Record& record) {
        char* line = output.reserve(kLineLength + 2);
        const unsigned notes = build_line(record, line);
        line[kLineLength] = kLineEnd[0];
        line[kLineLength + 1] = kLineEnd[1];
        ++result.records;
        if (notes != 0) result.report.add(notes, result.records, record.start);
        surroundings.set_progress_position(reader.position());
        surroundings.repaint_progress();
      },
      [&] {  // read again in another encoding: what was written is written again
        output.rewind();
        result.records = 0;
        result.report.clear();
      });
  surroundings.set_progress_position(input.size());
  surroundings.repaint_progress();
  if (!result.report.empty()) find_lines(result.report, input);
  input.close();
  output.commit();
  progress.close();
  result.status = RunResult::Status::Converted;
  if (result.records > 0) {
    std::string details;
    for (const std::string& line : report_lines(result.report)) details += (details.empty() ? "" : "\n") + line;
    surroundings.message_box(summary_text(result.records, result.output_name), kDoneCaption, Icon::Information,
                             details);
  }
  return result;
}

}  // namespace

RunResult start(const std::string& source_path, Surroundings& surroundings) {
  try {
    return run(source_path, surroundings);
  } catch (const std::bad_alloc&) {
    throw IoError("Za mało pamięci, by skonwertować plik " + quoted(source_path) +
                  ". Poprzedni log pozostał bez zmian.");
  }
}

}  // namespace engine
