#include "ui/qt_surroundings.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <climits>

#include "ui/Unit2.h"

namespace ui {
namespace {

// How often, at most, the windows' own events (exposure, moves) are handled
// during a run.
constexpr qint64 kEventsEveryMs = 40;

bool is_user_input(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string path_bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString window_text(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

void show_message_box(QWidget* parent, const QString& text, const QString& caption, engine::Icon icon) {
  QMessageBox box(icon == engine::Icon::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                  QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

QtSurroundings::QtSurroundings(QWidget* main_window) : main_window_(main_window) {}

QtSurroundings::~QtSurroundings() { close_progress(); }

void QtSurroundings::create_progress() {
  Form2 = new TForm2();
  maximum_ = 0;
  position_ = 0;
  shift_ = 0;
  shown_pixel_ = -1;
  dirty_ = false;
}

void QtSurroundings::set_progress_maximum(std::uint64_t maximum) {
  maximum_ = maximum;
  shift_ = 0;
  while ((maximum >> shift_) > static_cast<std::uint64_t>(INT_MAX)) ++shift_;
  if (Form2) Form2->ProgressBar1->setMaximum(static_cast<int>(maximum >> shift_));
}

void QtSurroundings::show_progress() {
  if (!Form2) return;
  block_input(true);
  Form2->show();
  Form2->raise();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  since_events_.start();
}

void QtSurroundings::set_progress_position(std::uint64_t position) {
  position_ = position;
  dirty_ = true;
}

void QtSurroundings::repaint_progress() {
  if (!Form2 || !dirty_) return;
  dirty_ = false;
  QProgressBar* bar = Form2->ProgressBar1;
  // Setting the bar costs more than a record: only a change of its filled
  // width is worth it, and the last position always is.
  const int pixel = maximum_ == 0 ? 0
                                  : static_cast<int>(static_cast<double>(position_) / static_cast<double>(maximum_) *
                                                     bar->width());
  if (pixel == shown_pixel_ && position_ < maximum_) return;
  shown_pixel_ = pixel;
  bar->setValue(static_cast<int>(position_ >> shift_));
  bar->repaint();
  if (since_events_.isValid() && since_events_.elapsed() >= kEventsEveryMs) {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    since_events_.restart();
  }
}

void QtSurroundings::close_progress() noexcept {
  if (Form2) {
    closing_ = true;
    Form2->close();  // it destroys itself
    closing_ = false;
    Form2 = nullptr;
  }
  if (blocking_) {
    // Clicks and keys that came during the run are swallowed now, not
    // delivered later.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    block_input(false);
  }
}

void QtSurroundings::message_box(const std::string& text, const std::string& caption, engine::Icon icon) {
  show_message_box(main_window_, window_text(text), window_text(caption), icon);
}

void QtSurroundings::block_input(bool block) {
  if (block == blocking_) return;
  blocking_ = block;
  if (block)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool QtSurroundings::eventFilter(QObject* watched, QEvent* event) {
  if (blocking_ && watched->isWidgetType() && is_user_input(event->type())) {
    // The run closes its own progress window; nobody else closes anything.
    if (event->type() == QEvent::Close && closing_) return false;
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
