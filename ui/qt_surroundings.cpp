/*
 * Shows a conversion run's progress and messages in Qt windows and converts texts and paths
 * between the engine and Qt. A run creates the progress window hidden, sets its maximum, shows it,
 * then reports positions, which go into scale_ and reach the bar only when a repaint is due. From
 * showing to closing, an application-wide event filter swallows user input. Closing the progress
 * destroys the window and lifts the filter; the destructor does the same for a run that left it
 * open.
 */
#include "ui/qt_surroundings.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>

#include "ui/Unit2.h"

namespace ui {
namespace {

// Shortcuts and drops count too, as they can start commands just like clicks. Painting, timers and
// the rest pass.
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

void show_message_box(QWidget* parent, const QString& text, const QString& caption, engine::Icon icon,
                      const QString& details) {
  QMessageBox box(icon == engine::Icon::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                  QMessageBox::Ok, parent);
  // Otherwise Qt might take a text containing "<" for markup.
  box.setTextFormat(Qt::PlainText);
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
}

QtSurroundings::QtSurroundings(QWidget* main_window) : main_window_(main_window) {}

QtSurroundings::~QtSurroundings() { close_progress(); }

void QtSurroundings::create_progress() {
  Form2 = new TForm2();
  scale_.start();
}

// The bar takes the scaled maximum, since a 64-bit count may not fit its int range.
void QtSurroundings::set_progress_maximum(std::uint64_t maximum) {
  scale_.set_maximum(maximum);
  if (Form2) Form2->ProgressBar1->setMaximum(scale_.bar_maximum());
}

void QtSurroundings::show_progress() {
  if (!Form2) return;
  block_input(true);
  Form2->show();
  Form2->raise();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtSurroundings::set_progress_position(std::uint64_t position) { scale_.set_position(position); }

void QtSurroundings::repaint_progress() {
  if (!Form2) return;
  QProgressBar* bar = Form2->ProgressBar1;
  // The scale judges by the bar's width in pixels, which spares needless repaints.
  if (!scale_.redraw_due(bar->width())) return;
  bar->setValue(scale_.bar_position());
  bar->repaint();
  // The window's own events (exposure, moves); clicks and keys wait, and are
  // swallowed when the run ends.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Can be called repeatedly: with no window and no blocking it does nothing. closing_ lets this one
// close request through the filter.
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
    // processEvents() leaves deferred deletions waiting, so the closed window is destroyed here
    // explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    block_input(false);
  }
}

void QtSurroundings::message_box(const std::string& text, const std::string& caption, engine::Icon icon,
                                 const std::string& details) {
  show_message_box(main_window_, window_text(text), window_text(caption), icon, window_text(details));
}

void QtSurroundings::block_input(bool block) {
  // Keeps installing and removing the filter in pairs.
  if (block == blocking_) return;
  blocking_ = block;
  if (block)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool QtSurroundings::eventFilter(QObject* watched, QEvent* event) {
  // Only widgets are filtered, so Qt's own window objects still receive the input and pass it on
  // to a widget, where it stops.
  if (blocking_ && watched->isWidgetType() && is_user_input(event->type())) {
    // The run closes its own progress window; nobody else closes anything.
    if (event->type() == QEvent::Close && closing_) return false;
    // An ignored close request leaves its window open.
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
