#ifndef TORVANE_UI_APPLICATION_H
#define TORVANE_UI_APPLICATION_H

#include <QApplication>
#include <exception>

namespace ui {

/// The program's application object. Its standard error report: a failure
/// that leaves an event handler is shown in a message box with the error
/// icon, and the program goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  /// Shows `error` as the standard error report does.
  static void report(const std::exception& error);
};

/// Runs an event handler; a failure that leaves it goes to the standard
/// error report, never through the toolkit's own code.
template <typename Handler>
void run_handler(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    TApplication::report(error);
  }
}

}  // namespace ui

#endif  // TORVANE_UI_APPLICATION_H
