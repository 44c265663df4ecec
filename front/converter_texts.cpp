// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/converter_texts.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace front {

namespace {

// Holds the words and the option table of the two converters, and builds their usage, help and UDP
// messages. One row of kRows feeds the argument reader, the usage line and the help, so an option
// is changed in one place. The index that the reader reports for an option goes back through
// converter_option() to learn which one it is. The usage items pick their rows by ConverterOption,
// which works only while the rows keep that order; the static assertions see to it.
// read_udp_address() stands apart and reads the address that --udp takes.
constexpr UsageItem kConvertItems[] = {{kAppend}, {kLog}, {kQuiet}, {kSince}, {kUntil}};
// Written out, this begins "-f [--udp[=ADRES:PORT] [--udp-lan]] [-o PLIK]". kAppend is left out
// because --follow includes it.
constexpr UsageItem kFollowItems[] = {{kFollow, true},        {kUdp, false, true}, {kUdpLan}, {kLog},
                                      {kQuiet},               {kSince},            {kUntil}};
constexpr UsageLine kAdif2lxtUsage[] = {{kConvertItems, "PLIK.adi..."}, {kFollowItems, "PLIK.adi..."}};
// Only rows with `both` set belong here: converter_usage() writes whatever is listed and does not
// test it.
constexpr UsageItem kBackItems[] = {{kLog}, {kQuiet}, {kSince}, {kUntil}};
constexpr UsageLine kLxt2adifUsage[] = {{kBackItems, "PLIK.lxt..."}};

}  // namespace

// The description ends with a line end of its own. converter_help() adds another before "Opcje:",
// which makes the blank line between them.
const ConverterText kAdif2lxtText{
    "adif2lxt",
    kAdif2lxtUsage,
    "Zamienia każdy podany log ADIF na log programu Brantel (.lxt) i zapisuje go\n"
    "obok pliku źródłowego: nazwa do pierwszej kropki w nazwie pliku i \".lxt\"\n"
    "(moj.adi daje moj.lxt). Istniejący log o tej nazwie zostaje zastąpiony.\n"
    "Po każdym pliku wypisuje liczbę zapisanych QSO; błędy trafiają na standardowe\n"
    "wyjście błędów, a za nimi wiersze \"Uwaga:\" o QSO, które log może mieć błędne\n"
    "(bez znaku, bez daty, ze skróconym znakiem, imieniem lub QTH, z częstotliwością\n"
    "zamienioną z kHz lub Hz, z poprawioną długością danych, ze znakami \"?\").\n"
    "Z opcją -a (--append) log nie jest zastępowany: dostaje na końcu tylko te QSO,\n"
    "których jeszcze nie ma (ten sam wiersz albo ten sam znak, pasmo i emisja\n"
    "w czasie różniącym się najwyżej o 2 minuty), a bez nowych QSO zostaje bez zmian.\n"
    "Z opcją -f (--follow) robi to samo, a potem śledzi podane pliki: każde QSO,\n"
    "które program logujący (WSJT-X, JTDX) dopisze do któregoś z nich, trafia do logu\n"
    "w ciągu dwóch sekund; Ctrl+C kończy śledzenie. Z opcją --udp (która zawiera\n"
    "w sobie --follow) bierze też QSO z komunikatów UDP programu WSJT-X lub JTDX\n"
    "(\"Logged ADIF\" i \"QSO Logged\"), domyślnie z 127.0.0.1:2237, od każdego\n"
    "programu, który je tam wysyła; QSO, które przyszło już z pliku albo od innego\n"
    "programu, nie trafia do logu drugi raz. Przy kilku plikach --udp wymaga -o.\n"
    "Z opcją -o PLIK (--log PLIK) log trafia do pliku PLIK: QSO wszystkich podanych\n"
    "plików, w ich kolejności, zapisane naraz (gdy któregoś pliku się nie uda, log\n"
    "zostaje bez zmian); plik PLIK, który nie jest logiem, nie zostaje zastąpiony.\n"
    "Pliki, których logi mają jedną nazwę (log.adi i log.2.adi), trafiają do tego\n"
    "logu naraz także bez -o.\n",
    true};

// The closing false limits this converter to the rows with `both` set and makes its help prefer
// `back_help`.
const ConverterText kLxt2adifText{
    "lxt2adif",
    kLxt2adifUsage,
    "Zamienia każdy podany log programu Brantel (.lxt) na plik ADIF, który przyjmą\n"
    "LoTW, eQSL, QRZ i inne programy, i zapisuje go obok logu: ostatnie rozszerzenie\n"
    "nazwy zastąpione przez \"_lxt.adi\" (moj.lxt daje moj_lxt.adi). Istniejący plik\n"
    "o tej nazwie zostaje zastąpiony. Po każdym pliku wypisuje liczbę zapisanych QSO;\n"
    "błędy trafiają na standardowe wyjście błędów, a za nimi wiersze \"Uwaga:\" o\n"
    "pominiętych wierszach i o QSO, które ADIF zapisuje inaczej niż log (bez daty,\n"
    "bez znaku, emisja S jako SSB lub emisja cyfrowa, wartość w polu APP_TORVANE_...,\n"
    "znaki \"?\").\n"
    "Z opcją -o PLIK (--log PLIK) plik ADIF ma nazwę PLIK: rekordy wszystkich\n"
    "podanych logów, w ich kolejności, pod jednym nagłówkiem.\n",
    false};

namespace {

// An option of the converters: what the argument reader needs, how its help
// names it after its short name (the long name and its value) and what it
// says of it (lines without their ends, "\n" between them); lxt2adif's own
// words where they differ.
struct ConverterOptionRow {
  // Has to equal the row's place in kRows.
  ConverterOption id;
  Option option;
  // Has to begin with the option's long name, since usage_form() cuts off that many characters to
  // find the value.
  std::string_view label;
  std::string_view help;
  bool both = true;  ///< lxt2adif takes it too
  // Empty where `help` serves both converters.
  std::string_view back_help = {};
};

// Worded to follow "wymaga" in the reader's message: Opcja "--since" wymaga daty RRRR-MM-DD.
constexpr std::string_view kDate = "daty RRRR-MM-DD";
// In ConverterOption's order.
constexpr ConverterOptionRow kRows[] = {
    {kHelp, {"--help", "", {}}, "--help", "wypisuje ten opis"},
    {kVersion, {"--version", "", {}}, "--version", "wypisuje wersję programu"},
    {kQuiet, {"--quiet", "-q", {}}, "--quiet", "pomija wiersze \"Uwaga:\""},
    {kAppend, {"--append", "-a", {}}, "--append", "dopisuje do logu tylko nowe QSO", false},
    {kFollow, {"--follow", "-f", {}}, "--follow",
     "dopisuje nowe QSO, a potem śledzi plik i dopisuje każde\nkolejne (z --append w sobie)", false},
    {kUdp, {"--udp", "", "adresu ADRES:PORT", /*joined_only=*/true}, "--udp[=ADRES:PORT]",
     "śledzi też komunikaty UDP programu WSJT-X lub JTDX\n(domyślnie 127.0.0.1:2237; z --follow w sobie)", false},
    {kUdpLan, {"--udp-lan", "", {}}, "--udp-lan", "słucha grupy multicast także w sieci lokalnej", false},
    {kLog, {"--log", "-o", "nazwy pliku"}, "--log PLIK",
     "zapisuje log pod nazwą PLIK (dokładnie taką) zamiast obok\npliku źródłowego; wszystkie podane pliki trafiają do tego logu",
     true,
     "zapisuje plik ADIF pod nazwą PLIK (dokładnie taką) zamiast\nobok logu; wszystkie podane logi trafiają do tego pliku"},
    {kSince, {"--since", "", kDate}, "--since RRRR-MM-DD",
     "tylko QSO od tego dnia (włącznie; według daty w wierszu logu)"},
    {kUntil, {"--until", "", kDate}, "--until RRRR-MM-DD", "tylko QSO do tego dnia (włącznie)"},
};
// Catches an option added to the enum before kUntil without a row. kUntil has to stay the last one
// for this to hold.
static_assert(std::size(kRows) == kUntil + 1);
// The count alone would not notice two rows exchanged, and kRows[item.option] would then print the
// wrong option.
constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].id != i) return false;
  return true;
}
static_assert(rows_in_order(), "kRows in ConverterOption's order");

// The rows `converter` takes, in their order.
struct Taken {
  // Filled together with `ids`, so one index serves both. The reader takes a span, which is why
  // the options are copied out into a vector of their own.
  std::vector<Option> options;
  std::vector<ConverterOption> ids;
  // With rows left out, an index no longer equals the enum: for lxt2adif index 3 is kLog, while
  // kAppend is the enum's 3. That is why `ids` exists.
  explicit Taken(bool all) {
    for (const ConverterOptionRow& row : kRows)
      if (all || row.both) {
        options.push_back(row.option);
        ids.push_back(row.id);
      }
  }
};
// Both lists are built once, at the first call, and live until the program ends, so the spans
// handed out by converter_options() stay valid.
const Taken& taken(const ConverterText& converter) {
  static const Taken every(true), back(false);
  return converter.appends ? every : back;
}

// How a usage line writes an option: its short name if it has one, and its value.
std::string usage_form(const ConverterOptionRow& row) {
  // "--log PLIK" leaves " PLIK", which gives "-o PLIK"; "--udp[=ADRES:PORT]" has no short name and
  // comes out whole.
  const std::string_view value = row.label.substr(row.option.name.size());
  return std::string(row.option.short_name.empty() ? row.option.name : row.option.short_name) + std::string(value);
}

}  // namespace

std::span<const Option> converter_options(const ConverterText& converter) { return taken(converter).options; }

// `index` has to come from reading with the same converter's options, and is not checked. Take it
// from an argument of kind Option: an unknown option's Error carries 0, which would pass for
// kHelp.
ConverterOption converter_option(const ConverterText& converter, std::size_t index) {
  return taken(converter).ids[index];
}

std::string converter_usage(const ConverterText& converter) {
  std::string usage;
  for (const UsageLine& line : converter.usage) {
    usage += usage.empty() ? "Użycie: " : "\n       ";
    usage += converter.name;
    std::size_t open = 0;  // brackets held open for the items inside them
    for (const UsageItem& item : line.items) {
      usage += ' ';
      if (!item.required) usage += '[';
      usage += usage_form(kRows[item.option]);
      // The item's own bracket stays open: "[--udp[=ADRES:PORT]" is followed by "[--udp-lan]" and
      // then the missing "]". Such an item must not be `required`, or a bracket never opened would
      // be closed, and must not be the last of its line, or its bracket would stay open.
      if (item.holds_next) {
        ++open;
        continue;
      }
      if (!item.required) usage += ']';
      for (; open > 0; --open) usage += ']';
    }
    usage += ' ';
    usage += line.files;
  }
  return usage;
}

// Takes numbers only and looks up no host names. `address` and `port` are written at the very end,
// so a refused text leaves them as they were.
bool read_udp_address(const std::string& text, std::uint32_t& address, std::uint16_t& port) {
  // With more than one colon, the earlier ones stay in the address part and fail there as
  // characters that are not digits.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  const auto number = [](std::string_view digits, std::uint32_t largest, std::uint32_t& out) {
    // Five digits are enough for 65535, and 99999 cannot overflow 32 bits, so the range may be
    // checked after the loop. Leading zeros pass and are read as decimal.
    if (digits.empty() || digits.size() > 5) return false;
    out = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return out <= largest;
  };
  std::uint32_t value = 0, part = 0;
  std::string_view rest(text.data(), colon);
  for (int i = 0; i < 4; ++i) {  // four numbers, three points between them
    // The fourth number takes all that is left, so in "1.2.3.4.5" it would be "4.5" and is refused
    // for its point.
    const std::size_t dot = i < 3 ? rest.find('.') : rest.size();
    if (dot == std::string_view::npos || !number(rest.substr(0, dot), 255, part)) return false;
    value = value << 8 | part;
    rest = i < 3 ? rest.substr(dot + 1) : std::string_view();
  }
  std::uint32_t port_number = 0;
  // Port 0 is refused because to a socket it means any free port, not one that a sender could be
  // set to.
  if (!number(std::string_view(text).substr(colon + 1), 65535, port_number) || port_number == 0) return false;
  address = value;
  port = static_cast<std::uint16_t>(port_number);
  return true;
}

std::string bad_udp_text(const std::string& given) {
  return "Adres \"" + given + "\" nie jest adresem w postaci ADRES:PORT (np. 127.0.0.1:2237 albo 239.255.0.1:2237).";
}

std::string udp_port_held_text(const std::string& address) {
  return "Adres UDP " + address +
         " zajmuje już inny program. Ustaw w WSJT-X (Ustawienia, Raportowanie, serwer UDP) adres grupy multicast, "
         "np. 239.255.0.1, i podaj go tutaj: grupy mogą słuchać naraz różne programy.";
}

// Has no full stop, unlike the messages around it, so that a reason can be added.
std::string udp_failed_text(const std::string& address) { return "Nie można słuchać na adresie UDP " + address; }

std::string udp_not_joined_text(const std::string& address) {
  return "Nie udało się dołączyć do grupy multicast " + address + "; śledzę tylko plik.";
}

// Puts together the usage, the description and one entry for each row the converter takes, then
// the closing lines that both share.
std::string converter_help(const ConverterText& converter) {
  std::string help = converter_usage(converter) + "\n\n" + converter.description + "\nOpcje:\n";
  constexpr std::size_t kColumn = 14;  // where the help of an option begins
  for (const ConverterOptionRow& row : kRows) {
    // The same choice as in Taken; if the two differed, the help would list options the reader
    // refuses, or hide some it takes.
    if (!converter.appends && !row.both) continue;
    // "  -q, --quiet" is 13 characters long and gets one blank; "  -a, --append" is 14 and goes on
    // a line of its own.
    std::string label = "  ";
    if (!row.option.short_name.empty()) label += std::string(row.option.short_name) + ", ";
    label += row.label;
    // A label that leaves no blank before the column has a line of its own.
    help += label.size() < kColumn ? label + std::string(kColumn - label.size(), ' ')
                                   : label + "\n" + std::string(kColumn, ' ');
    const std::string_view text = !converter.appends && !row.back_help.empty() ? row.back_help : row.help;
    // Goes through the text line by line. The first line follows the label, so only later ones are
    // indented. Without a further "\n", `end` is the text's size and `at` passes it, which ends
    // the loop.
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      if (at > 0) help += std::string(kColumn, ' ');
      help += std::string(text.substr(at, end - at)) + "\n";
      at = end + 1;
    }
  }
  // "--" has no row because read_arguments() handles it before any lookup; its blanks are
  // therefore counted by hand to fit kColumn.
  return help +
         "  --          kończy opcje (dla plików o nazwach zaczynających się od \"-\")\n"
         "\n"
         "Kod wyjścia: 0, gdy wszystkie pliki skonwertowano; 1, gdy któregoś się nie udało;\n"
         "2, gdy wywołanie jest błędne.\n";
}

std::string udp_one_log_text(const std::string& option) {
  if (option.empty()) return "QSO z UDP zapisuję do jednego logu: przy kilku plikach wybierz jeden log.";
  return "Opcja " + option + " zapisuje QSO z UDP do jednego logu: przy kilku plikach podaj --log PLIK.";
}

// An address after a blank is not taken as --udp's value, because the option is `joined_only`: the
// reader returns it as a file.
std::string udp_address_after_equals_text(const std::string& address) {
  return "Adres UDP podaje się po znaku =: --udp=" + address + ".";
}

std::string udp_lan_unicast_text(const std::string& address) {
  return "--udp-lan dotyczy grupy multicast (224.0.0.0-239.255.255.255); " + address +
         " przyjmuje datagramy tylko z tego komputera.";
}

}  // namespace front
