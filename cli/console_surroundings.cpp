/*
 * Sends each message to one of two streams and flushes it: errors to `err_` after "Błąd: ", others
 * to `out_` bare, the remaining strings unused.
 */
#include "cli/console_surroundings.h"

namespace cli {

void ConsoleSurroundings::message_box(const std::string& text, const std::string&, engine::Icon icon,
                                      const std::string&) {  // the report's lines are run_cli's
  if (icon == engine::Icon::Error)
    report_error(text);
  else
    out_ << text << '\n' << std::flush;
}

void ConsoleSurroundings::report_error(const std::string& text) { err_ << "Błąd: " << text << '\n' << std::flush; }

}  // namespace cli
