#include "engine/io_error.h"

#include <cerrno>
#include <cstring>

namespace engine {

std::string reason_text(int error_number) {
  switch (error_number) {
    case ENOENT: return "nie ma takiego pliku ani folderu";
    case EACCES:
    case EPERM: return "brak uprawnień";
    case ENOSPC: return "brak miejsca na dysku";
    case EDQUOT: return "przekroczony przydział miejsca na dysku";
    case EFBIG: return "plik przekroczył największy dozwolony rozmiar";
    case EROFS: return "dysk jest tylko do odczytu";
    case EIO: return "błąd wejścia/wyjścia urządzenia";
    case ENAMETOOLONG: return "nazwa pliku jest za długa";
    case ENOTDIR: return "część ścieżki nie jest folderem";
    case EISDIR: return "pod tą nazwą jest folder";
    case ELOOP: return "za dużo dowiązań symbolicznych w ścieżce";
    case EMFILE:
    case ENFILE: return "otwartych jest za dużo plików";
    case ENOMEM: return "brak pamięci";
    case EBUSY: return "plik lub urządzenie jest zajęte";
    case ETXTBSY: return "plik jest w użyciu";
    case EXDEV: return "pliki leżą na różnych dyskach";
    case EINTR: return "operację przerwano";
    case ENXIO:
    case ENODEV: return "nie ma takiego urządzenia";
    case ESTALE: return "plik zniknął z dysku sieciowego";
    default: break;
  }
  return std::string("błąd systemu (") + std::strerror(error_number) + ")";
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

void throw_io_error(const std::string& what, int error_number) {
  throw IoError(what + ": " + reason_text(error_number) + ".");
}

}  // namespace engine
