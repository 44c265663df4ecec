#include "ui/application.h"

#include <new>

#include "engine/conversion.h"
#include "engine/io_error.h"
#include "ui/qt_surroundings.h"

namespace ui {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Torvane"));
  setApplicationVersion(QStringLiteral("2.00"));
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
  QString text;
  if (dynamic_cast<const engine::IoError*>(&error) != nullptr)
    text = window_text(error.what());
  else if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    text = QStringLiteral("Za mało pamięci, by dokończyć konwersję. Poprzedni log pozostał bez zmian.");
  else
    text = QStringLiteral("Nieoczekiwany błąd programu; konwersję przerwano. Poprzedni log pozostał bez zmian.");
  show_message_box(activeWindow(), text, window_text(engine::kErrorCaption), engine::Icon::Error);
}

}  // namespace ui
