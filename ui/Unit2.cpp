#include "ui/Unit2.h"

#include <QCloseEvent>
#include <QProgressBar>

#include "ui/window_font.h"

namespace ui {

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Postęp"));
  setFont(window_font());
  setFixedSize(295, 63);
  move(352, 241);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(16, 24, 265, 16);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
}

void TForm2::closeEvent(QCloseEvent* event) { FormClose(event); }

void TForm2::FormClose(QCloseEvent* event) {
  // Closed means released: the window is destroyed, not merely hidden.
  setAttribute(Qt::WA_DeleteOnClose);
  event->accept();
}

}  // namespace ui
