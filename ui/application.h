// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_UI_APPLICATION_H
#define TORVANE_UI_APPLICATION_H

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "front/run_handler.h"

namespace ui {

/// Qt's own Polish texts (the standard dialogs' and buttons') from `folder`,
/// or none when the folder lacks them.
std::unique_ptr<QTranslator> qt_translation(const QString& folder);

/// The path a file given on the command line goes into the edit box with:
/// made absolute against the current folder, "." and ".." taken out.
QString full_source_path(const std::string& file);

/// The program's application object. It speaks Polish whatever the
/// system's locale: Qt's own translation from where Qt keeps its
/// translations, when it is there (without it the standard dialogs speak
/// English, and the program still runs). Its standard error report: a
/// failure that leaves an event handler is shown in a message box with the
/// error icon, and the program goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  /// Shows `error` as the standard error report does.
  static void report(const std::exception& error);

 private:
  std::unique_ptr<QTranslator> qt_translation_;
};

/// Runs an event handler; a failure that leaves it goes to the standard
/// error report.
template <typename Handler>
void run_handler(Handler&& handler) { front::run_handler<TApplication>(std::forward<Handler>(handler)); }

}  // namespace ui

#endif  // TORVANE_UI_APPLICATION_H
