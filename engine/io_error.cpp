#include "engine/io_error.h"

#include "engine/platform.h"

namespace engine {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

void throw_io_error(const std::string& what, int error) {
  throw IoError(what + ": " + platform::reason_text(error) + ".");
}

}  // namespace engine
