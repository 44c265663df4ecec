// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "ui/application.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include "front/failure.h"
#include "front/texts.h"
#include "engine/version.h"
#include "ui/qt_progress_display.h"

namespace ui {

// A null result means that qtbase_pl could not be loaded from `folder`; callers must test for it
// before installing.
std::unique_ptr<QTranslator> qt_translation(const QString& folder) {
  auto translation = std::make_unique<QTranslator>();
  if (!translation->load(QStringLiteral("qtbase_pl"), folder)) return nullptr;
  return translation;
}

QString full_source_path(const std::string& file) {
  // The bytes are decoded as a file name, not as UTF-8 text. Started in /home/a, "../b/./x.log"
  // becomes "/home/b/x.log"; the file need not exist, and links are not resolved.
  return QDir::cleanPath(QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).absoluteFilePath());
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(window_text(front::kProgramCaption));
  setApplicationVersion(QStringLiteral(TORVANE_VERSION));
  setDesktopFileName(QStringLiteral("torvane"));
  QIcon icon;  // the program's own, in every size it is drawn in
  const QDir icons(QStringLiteral(":/icons"));
  for (const QString& name : icons.entryList(QDir::Files)) icon.addFile(icons.filePath(name));
  setWindowIcon(icon);
  QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
  qt_translation_ = qt_translation(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  // Qt does not take ownership of an installed translator, so the member keeps it alive as long as
  // the application object.
  if (qt_translation_) installTranslator(qt_translation_.get());
}

// Exceptions must not travel through Qt's event loop, so they are caught around each delivery.
// Those not derived from std::exception still pass.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    report(error);
  }
  // After a failure the event counts as not handled.
  return false;
}

void TApplication::report(const std::exception& error) {
  show_message_box(activeWindow(), window_text(front::failure_text(error)), window_text(front::kErrorCaption), true);
}

}  // namespace ui
