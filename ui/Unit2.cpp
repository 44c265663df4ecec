// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "ui/Unit2.h"

#include <QCloseEvent>
#include <QProgressBar>

#include "front/layout.h"
#include "front/texts.h"
#include "ui/qt_progress_display.h"
#include "ui/window_font.h"

namespace ui {

// Without a parent this is a window of its own. The size is fixed, and ProgressBar1 belongs to the
// form, so it is deleted with it.
TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(window_text(front::kProgressTitle));
  setFont(window_font());
  setFixedSize(front::kProgressClient.width, front::kProgressClient.height);
  move(front::kProgressClient.left, front::kProgressClient.top);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  const front::Box& box = front::kProgressBar1;
  ProgressBar1->setGeometry(box.left, box.top, box.width, box.height);
  // A starting range only: whoever runs the conversion sets the maximum that fits its own scale.
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
}

void TForm2::closeEvent(QCloseEvent* event) { FormClose(event); }

void TForm2::FormClose(QCloseEvent* event) {
  // Closed means released: the window is destroyed, not merely hidden.
  setAttribute(Qt::WA_DeleteOnClose);
  // Qt looks at WA_DeleteOnClose after this handler returns, and only for an accepted close; it
  // then posts the deletion, so the object outlives this call for a moment.
  event->accept();
}

}  // namespace ui
