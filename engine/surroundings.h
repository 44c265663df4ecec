#ifndef TORVANE_ENGINE_SURROUNDINGS_H
#define TORVANE_ENGINE_SURROUNDINGS_H

#include <cstdint>
#include <string>

namespace engine {

enum class Icon { Error, Information };

/// What a conversion run needs of the program around it: a progress window
/// and message boxes. The windows, the command line and the tests each give
/// their own. Texts are UTF-8; a path in them is the bytes the user gave.
class Surroundings {
 public:
  virtual ~Surroundings() = default;

  /// A new, hidden progress window whose bar runs from 0.
  virtual void create_progress() = 0;
  virtual void set_progress_maximum(std::uint64_t maximum) = 0;
  /// Makes the window visible without waiting for anything.
  virtual void show_progress() = 0;
  virtual void set_progress_position(std::uint64_t position) = 0;
  /// Brings the window up to date at once.
  virtual void repaint_progress() = 0;
  /// The window disappears for good. Never throws.
  virtual void close_progress() noexcept = 0;

  /// A box with the text, the caption, the icon and one OK button; returns
  /// once the user has dismissed it. `details`, when not empty, are lines
  /// that the box shows on request.
  virtual void message_box(const std::string& text, const std::string& caption, Icon icon,
                           const std::string& details = {}) = 0;
};

}  // namespace engine

#endif  // TORVANE_ENGINE_SURROUNDINGS_H
