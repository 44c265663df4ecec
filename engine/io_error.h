#ifndef TORVANE_ENGINE_IO_ERROR_H
#define TORVANE_ENGINE_IO_ERROR_H

#include <stdexcept>
#include <string>

namespace engine {

/// A failed file operation. The text is a whole Polish sentence meant for the
/// user: it names the file, says what went wrong and, where the system gave
/// one, its reason.
class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& text) : std::runtime_error(text) {}
};

/// The system's reason for error number `error_number`, in Polish words
/// ("brak miejsca na dysku").
std::string reason_text(int error_number);

/// `"` + path + `"`, as every message quotes a file.
std::string quoted(const std::string& path);

/// Throws an IoError whose text is `what` + ": " + the reason for
/// `error_number` + ".".
[[noreturn]] void throw_io_error(const std::string& what, int error_number);

}  // namespace engine

#endif  // TORVANE_ENGINE_IO_ERROR_H
