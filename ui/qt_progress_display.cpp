// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "ui/qt_progress_display.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QProgressBar>

#include "ui/Unit2.h"

namespace ui {
namespace {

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

QtProgressDisplay::QtProgressDisplay(QWidget* main_window) : main_window_(main_window) {}

QtProgressDisplay::~QtProgressDisplay() { close_progress(); }

void QtProgressDisplay::open_window() { Form2 = new TForm2(); }

void QtProgressDisplay::set_bar_range(int maximum) {
  if (Form2) Form2->ProgressBar1->setMaximum(maximum);
}

void QtProgressDisplay::show_progress() {
  if (!Form2) return;
  block_input(true);
  Form2->show();
  Form2->raise();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int QtProgressDisplay::bar_width() const { return Form2 ? Form2->ProgressBar1->width() : -1; }

void QtProgressDisplay::draw_bar(int position) {
  QProgressBar* bar = Form2->ProgressBar1;
  bar->setValue(position);
  bar->repaint();
  // The window's own events (exposure, moves); clicks and keys wait, and are
  // swallowed when the run ends.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressDisplay::show_title(const std::string& text) {
  if (!Form2) return;
  Form2->setWindowTitle(window_text(text));
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtProgressDisplay::close_progress() noexcept {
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

void QtProgressDisplay::block_input(bool block) {
  if (block == blocking_) return;
  blocking_ = block;
  if (block)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

bool QtProgressDisplay::eventFilter(QObject* watched, QEvent* event) {
  if (blocking_ && watched->isWidgetType() && is_user_input(event->type())) {
    // The run closes its own progress window; nobody else closes anything.
    if (event->type() == QEvent::Close && closing_) return false;
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
