#ifndef TORVANE_CLI_CONSOLE_SURROUNDINGS_H
#define TORVANE_CLI_CONSOLE_SURROUNDINGS_H

#include <ostream>

#include "engine/surroundings.h"

namespace cli {

/// A run's surroundings on a terminal: no progress window, the summary on
/// standard output, every problem on standard error after "Błąd: ".
class ConsoleSurroundings : public engine::Surroundings {
 public:
  ConsoleSurroundings(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  void create_progress() override {}
  void set_progress_maximum(std::uint64_t) override {}
  void show_progress() override {}
  void set_progress_position(std::uint64_t) override {}
  void repaint_progress() override {}
  void close_progress() noexcept override {}
  void message_box(const std::string& text, const std::string& caption, engine::Icon icon,
                   const std::string& details) override;

  /// Writes one problem as every problem is written.
  void report_error(const std::string& text);

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace cli

#endif  // TORVANE_CLI_CONSOLE_SURROUNDINGS_H
