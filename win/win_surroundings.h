#ifndef TORVANE_WIN_WIN_SURROUNDINGS_H
#define TORVANE_WIN_WIN_SURROUNDINGS_H

#include <windows.h>

#include <memory>

#include "engine/surroundings.h"
#include "front/progress_scale.h"
#include "win/Unit2.h"

namespace win {

/// A conversion run's surroundings in the Windows windows. While the
/// progress window is shown the main window takes no input, and whatever
/// the user clicks or types is dropped, so that a run cannot be started twice
/// or its windows closed under it; the windows go on painting themselves.
class WinSurroundings : public engine::Surroundings {
 public:
  explicit WinSurroundings(HWND main_window) : main_window_(main_window) {}
  ~WinSurroundings() override;

  void create_progress() override;
  void set_progress_maximum(std::uint64_t maximum) override;
  void show_progress() override;
  void set_progress_position(std::uint64_t position) override;
  void repaint_progress() override;
  void close_progress() noexcept override;
  void message_box(const std::string& text, const std::string& caption, engine::Icon icon,
                   const std::string& details) override;

  /// True while a run shows its progress window.
  bool running() const { return blocking_; }

 private:
  void block_input(bool block);
  /// Lets the windows paint themselves; input is dropped.
  void pump();

  HWND main_window_;
  std::unique_ptr<TForm2> Form2;
  front::ProgressScale scale_;
  bool blocking_ = false;
};

}  // namespace win

#endif  // TORVANE_WIN_WIN_SURROUNDINGS_H
