// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/failure.h"

#include <new>

#include "engine/conversion.h"

#include "front/texts.h"

namespace front {

// Puts failures into Polish words for the user. failure_text() starts from a caught exception and
// picks the text by its type; a file's failure goes on to file_failure_text(), which names the
// step and the file and lets reason_text() add the system's cause. The pieces are made to fit: a
// reason is a fragment in lower case without a full stop, and the function that embeds it ends the
// sentence. The other functions each word one situation that their caller has already established.
// Nothing is stored between calls.
std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// A kind with its own words ignores `words` and `code`; these are used for Other alone, where they
// are all there is to tell.
std::string reason_text(const engine::SystemReason& reason) {
  using engine::SystemError;
  // There is no default label, so a compiler that warns of unhandled enumerators can point at a
  // kind added later. Until it gets its words, such a kind would take the general text at the end.
  switch (reason.kind) {
    // file_failure_text() tests for None before it calls, so its sentence never ends in a colon
    // with nothing after it.
    case SystemError::None: return {};
    case SystemError::NoSuchFile: return "nie ma takiego pliku ani folderu";
    case SystemError::NoSuchFolder: return "nie ma takiego folderu";
    case SystemError::AccessDenied: return "brak uprawnień";
    case SystemError::SharingViolation:
      return "plik jest otwarty w innym programie (np. w programie do prowadzenia logu); zamknij ten program i "
             "spróbuj ponownie";
    case SystemError::LockViolation:
      return "inny program zablokował część pliku; zamknij ten program i spróbuj ponownie";
    case SystemError::DiskFull: return "brak miejsca na dysku";
    case SystemError::QuotaExceeded: return "przekroczony przydział miejsca na dysku";
    case SystemError::FileTooLarge: return "plik przekroczył największy dozwolony rozmiar";
    case SystemError::ReadOnlyDisk: return "dysk jest tylko do odczytu";
    case SystemError::ReadOnlyFile:
      return "plik jest tylko do odczytu (ten atrybut można zdjąć we właściwościach pliku)";
    case SystemError::WriteProtected: return "dysk jest chroniony przed zapisem";
    case SystemError::IoDevice: return "błąd wejścia/wyjścia urządzenia";
    case SystemError::NameTooLong: return "nazwa pliku jest za długa";
    case SystemError::InvalidName: return "nazwa pliku jest nieprawidłowa";
    case SystemError::NotAFolder: return "część ścieżki nie jest folderem";
    case SystemError::IsAFolder: return "pod tą nazwą jest folder";
    case SystemError::TooManyLinks: return "za dużo dowiązań symbolicznych w ścieżce";
    case SystemError::TooManyOpenFiles: return "otwartych jest za dużo plików";
    case SystemError::OutOfMemory: return "brak pamięci";
    case SystemError::Busy: return "plik lub urządzenie jest zajęte";
    case SystemError::InUse: return "plik jest w użyciu";
    case SystemError::CrossDevice: return "pliki leżą na różnych dyskach";
    case SystemError::AlreadyExists: return "plik już istnieje";
    case SystemError::NetPathNotFound: return "nie można znaleźć ścieżki sieciowej";
    case SystemError::NetConnectionLost: return "połączenie z dyskiem sieciowym zostało przerwane";
    case SystemError::NotReady: return "urządzenie nie jest gotowe";
    case SystemError::NoDevice: return "nie ma takiego urządzenia";
    case SystemError::Stale: return "plik zniknął z dysku sieciowego";
    case SystemError::Interrupted: return "operację przerwano";
    case SystemError::Other: break;
  }
  // Words "abc" with code 5 give "błąd systemu (abc; kod 5)"; without words it is "błąd systemu
  // (kod 5)", and without a number the words stand alone.
  std::string words = reason.words;
  if (reason.numbered) {
    const std::string code = "kod " + std::to_string(reason.code);
    words = words.empty() ? code : words + "; " + code;
  }
  return "błąd systemu (" + words + ")";
}

// The steps end in two ways. Those that return give a whole sentence and leave `failure.reason`
// unused, as the step itself is the explanation. Those that set `what` give a beginning without
// its end, which the last lines complete. A new step has to follow one of the two, or its text
// gets no full stop or two of them.
std::string file_failure_text(const engine::FileFailure& failure) {
  using engine::FileStep;
  const std::string file = quoted(failure.path);
  std::string what;
  switch (failure.step) {
    case FileStep::Check: what = "Nie można sprawdzić pliku " + file; break;
    case FileStep::Open: what = "Nie można otworzyć pliku " + file; break;
    case FileStep::NotRegular: return "Nie można otworzyć pliku " + file + ": to nie jest zwykły plik.";
    case FileStep::Read: what = "Błąd odczytu pliku " + file; break;
    case FileStep::Shortened:
      return "Plik " + file + " zmienił się podczas odczytu: inny program go skrócił. Konwersję przerwano.";
    case FileStep::Close: what = "Błąd przy zamykaniu pliku " + file; break;
    case FileStep::Create: what = "Nie można utworzyć pliku " + file; break;
    case FileStep::Write: what = "Błąd zapisu pliku " + file; break;
    case FileStep::Replace: what = "Nie można zapisać pliku " + file; break;
    // The file has been written here and only its name is unconfirmed, so the sentence says so
    // before the system's reason is added.
    case FileStep::NameNotSynced:
      what = "Plik " + file + " zapisano, lecz system nie potwierdził zapisu jego nazwy na dysku";
      break;
    case FileStep::NameIsStream:
      return "Nazwa " + file +
             " zawiera dwukropek poza literą dysku: w systemie Windows oznacza on strumień danych innego pliku, "
             "nie plik. Nadaj plikowi nazwę bez dwukropka.";
    // The one step that uses `other_path`: the log whose writing would have destroyed the source.
    case FileStep::SourceIsOutput:
      return "Plik " + file + " jest zarazem plikiem logu " + quoted(failure.other_path) +
             ": zapis logu zniszczyłby dane źródłowe. Plik pozostał bez zmian; nadaj mu inną nazwę.";
    case FileStep::OutputIsFolder: return "Nie można zapisać pliku " + file + ": pod tą nazwą jest folder.";
    case FileStep::KeptChanging:
      return "Log " + file +
             " zmieniał się podczas każdej z kilku prób dopisania (inny program ciągle go zapisuje); pozostał "
             "taki, jakim go zapisał tamten program. Spróbuj ponownie, gdy tamten program skończy.";
  }
  // Opening "a.adi" with NoSuchFile gives: Nie można otworzyć pliku "a.adi": nie ma takiego pliku
  // ani folderu. Without a known reason the sentence ends after the name.
  if (failure.reason.kind == engine::SystemError::None) return what + ".";
  return what + ": " + reason_text(failure.reason) + ".";
}

// An empty `source_path` means that the file is not known, and the text then speaks of the
// conversion as a whole.
std::string out_of_memory_text(const std::string& source_path) {
  return (source_path.empty() ? std::string("Za mało pamięci, by dokończyć konwersję")
                              : "Za mało pamięci, by skonwertować plik " + quoted(source_path)) +
         ". Poprzedni log pozostał bez zmian.";
}

std::string not_a_log_text(const std::string& path, engine::Outcome::NotALog why) {
  using NotALog = engine::Outcome::NotALog;
  const std::string start = "Plik " + quoted(path) + " nie wygląda na log Brantel: ";
  switch (why) {
    // Leaves the switch for the sentence at the end, which also gives the function a result for a
    // value without a case.
    case NotALog::NoLayout: break;
    case NotALog::ControlBytes:
      return start + "zawiera bajty sterujące, których w logu nie ma (to plik binarny, np. obraz). Plik pozostał bez zmian.";
    case NotALog::AdifMarks:
      return start + "zawiera znaczniki ADIF (<EOR>, <EOH>), to plik ADIF. Plik pozostał bez zmian.";
    case NotALog::NoDatedQso:
      return start + "żaden wiersz o układzie logu nie ma poprawnej daty i znaku wywoławczego. Plik pozostał bez zmian.";
  }
  return start + "żaden wiersz nie ma układu logu.";
}

std::string waiting_text(const std::string& path) {
  return "Czekam, aż inny program skończy zapisywać plik " + quoted(path) + "…";
}

// Checks nothing itself: the caller has found the date wrong, and `text` is shown as it was given.
std::string bad_date_text(const std::string& text) {
  return "Data " + quoted(text) + " nie jest poprawną datą w postaci RRRR-MM-DD.";
}

// The casts look at the object's real type, so the exception has to be caught by reference: a copy
// made as std::exception would match neither. They are made on pointers, where a mismatch gives
// null and throws nothing.
std::string failure_text(const std::exception& error) {
  if (const auto* io = dynamic_cast<const engine::IoError*>(&error)) return file_failure_text(io->failure());
  // std::bad_alloc does not say which file was being converted, hence the empty path.
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return out_of_memory_text({});
  // The exception's own what() is not shown to the user.
  return kUnexpectedText;
}

}  // namespace front
