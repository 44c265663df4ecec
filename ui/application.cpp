#include "ui/application.h"

#include "engine/conversion.h"
#include "front/failure.h"
#include "front/version.h"
#include "ui/qt_surroundings.h"

namespace ui {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Torvane"));
  setApplicationVersion(QStringLiteral(TORVANE_VERSION));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    report(error);
  }
  return false;
}

void TApplication::report(const std::exception& error) {
  show_message_box(activeWindow(), window_text(front::failure_text(error)), window_text(engine::kErrorCaption),
                   engine::Icon::Error);
}

}  // namespace ui
