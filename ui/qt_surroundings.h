#ifndef TORVANE_UI_QT_SURROUNDINGS_H
#define TORVANE_UI_QT_SURROUNDINGS_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

#include "engine/surroundings.h"
#include "front/progress_scale.h"
#include "ui/Unit2.h"

namespace ui {

/// The byte path the engine opens for a path typed or chosen in a window.
std::string path_bytes(const QString& path);
/// An engine text (UTF-8) for a window.
QString window_text(const std::string& text);

/// Shows a modal box with one OK button: the windows' message box; its
/// details, when there are any, a click away.
void show_message_box(QWidget* parent, const QString& text, const QString& caption, engine::Icon icon,
                      const QString& details = {});

/// A conversion run's surroundings in the windows. While the progress window
/// is shown no click, key or close request reaches any window: they are
/// swallowed, so that a run cannot be started twice or its windows closed
/// under it. The bar is drawn as front::ProgressScale says.
class QtSurroundings : public QObject, public engine::Surroundings {
 public:
  explicit QtSurroundings(QWidget* main_window);
  ~QtSurroundings() override;

  void create_progress() override;
  void set_progress_maximum(std::uint64_t maximum) override;
  void show_progress() override;
  void set_progress_position(std::uint64_t position) override;
  void repaint_progress() override;
  void close_progress() noexcept override;
  void message_box(const std::string& text, const std::string& caption, engine::Icon icon,
                   const std::string& details) override;

  /// The run's progress window while it exists.
  TForm2* progress_window() const { return Form2; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void block_input(bool block);

  QWidget* main_window_;
  QPointer<TForm2> Form2;
  front::ProgressScale scale_;
  bool blocking_ = false;
  bool closing_ = false;
};

}  // namespace ui

#endif  // TORVANE_UI_QT_SURROUNDINGS_H
