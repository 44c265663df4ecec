// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#include "front/converter_texts.h"

#include <iterator>

namespace front {

const ConverterText kAdif2lxtText{
    "adif2lxt",
    "Użycie: adif2lxt [-a] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.adi...\n"
    "       adif2lxt -f [--udp[=ADRES:PORT] [--udp-lan]] [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.adi",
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
    "Z opcją -f (--follow) robi to samo z jednym plikiem, a potem go śledzi: każde\n"
    "QSO, które program logujący (WSJT-X, JTDX) dopisze do pliku, trafia do logu\n"
    "w ciągu dwóch sekund; Ctrl+C kończy śledzenie. Z opcją --udp (która zawiera\n"
    "w sobie --follow) bierze też QSO z komunikatów UDP programu WSJT-X lub JTDX\n"
    "(\"Logged ADIF\" i \"QSO Logged\"), domyślnie z 127.0.0.1:2237.\n",
    true};

const ConverterText kLxt2adifText{
    "lxt2adif", "Użycie: lxt2adif [-q] [--since RRRR-MM-DD] [--until RRRR-MM-DD] PLIK.lxt...",
    "Zamienia każdy podany log programu Brantel (.lxt) na plik ADIF, który przyjmą\n"
    "LoTW, eQSL, QRZ i inne programy, i zapisuje go obok logu: ostatnie rozszerzenie\n"
    "nazwy zastąpione przez \"_lxt.adi\" (moj.lxt daje moj_lxt.adi). Istniejący plik\n"
    "o tej nazwie zostaje zastąpiony. Po każdym pliku wypisuje liczbę zapisanych QSO;\n"
    "błędy trafiają na standardowe wyjście błędów, a za nimi wiersze \"Uwaga:\" o\n"
    "pominiętych wierszach i o QSO, które ADIF zapisuje inaczej niż log (bez daty,\n"
    "bez znaku, emisja S jako SSB lub emisja cyfrowa, wartość w polu APP_TORVANE_...,\n"
    "znaki \"?\").\n",
    false};

namespace {

constexpr std::string_view kDate = "daty RRRR-MM-DD";
// In ConverterOption's order.
constexpr Option kAppending[] = {{"--since", "", kDate},
                                 {"--until", "", kDate},
                                 {"--append", "-a", {}},
                                 {"--follow", "-f", {}},
                                 {"--udp", "", "adresu ADRES:PORT", /*joined_only=*/true},
                                 {"--udp-lan", "", {}},
                                 {"--quiet", "-q", {}},
                                 {"--help", "", {}},
                                 {"--version", "", {}}};
constexpr Option kNotAppending[] = {{"--since", "", kDate}, {"--until", "", kDate}, {"--quiet", "-q", {}},
                                    {"--help", "", {}},     {"--version", "", {}}};
static_assert(std::size(kAppending) == kVersion + 1 && std::size(kNotAppending) == kVersion - 3);

}  // namespace

std::span<const Option> converter_options(const ConverterText& converter) {
  if (converter.appends) return kAppending;
  return kNotAppending;
}

ConverterOption converter_option(const ConverterText& converter, std::size_t index) {
  if (converter.appends || index < kAppend) return static_cast<ConverterOption>(index);
  return static_cast<ConverterOption>(index + 4);
}

bool read_udp_address(const std::string& text, std::uint32_t& address, std::uint16_t& port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  const auto number = [](std::string_view digits, std::uint32_t largest, std::uint32_t& out) {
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
    const std::size_t dot = i < 3 ? rest.find('.') : rest.size();
    if (dot == std::string_view::npos || !number(rest.substr(0, dot), 255, part)) return false;
    value = value << 8 | part;
    rest = i < 3 ? rest.substr(dot + 1) : std::string_view();
  }
  std::uint32_t port_number = 0;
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

std::string udp_failed_text(const std::string& address) { return "Nie można słuchać na adresie UDP " + address; }

std::string udp_not_joined_text(const std::string& address) {
  return "Nie udało się dołączyć do grupy multicast " + address + "; śledzę tylko plik.";
}

std::string converter_help(const ConverterText& converter) {
  return std::string(converter.usage) + "\n\n" + converter.description +
         "\n"
         "Opcje:\n"
         "  --help      wypisuje ten opis\n"
         "  --version   wypisuje wersję programu\n"
         "  -q, --quiet pomija wiersze \"Uwaga:\"\n" +
         (converter.appends ? "  -a, --append\n"
                              "              dopisuje do logu tylko nowe QSO\n"
                              "  -f, --follow\n"
                              "              dopisuje nowe QSO, a potem śledzi plik i dopisuje każde\n"
                              "              kolejne (z --append w sobie)\n"
                              "  --udp[=ADRES:PORT]\n"
                              "              śledzi też komunikaty UDP programu WSJT-X lub JTDX\n"
                              "              (domyślnie 127.0.0.1:2237; z --follow w sobie)\n"
                              "  --udp-lan   słucha grupy multicast także w sieci lokalnej\n"
                            : "") +
         "  --since RRRR-MM-DD\n"
         "              tylko QSO od tego dnia (włącznie; według daty w wierszu logu)\n"
         "  --until RRRR-MM-DD\n"
         "              tylko QSO do tego dnia (włącznie)\n"
         "  --          kończy opcje (dla plików o nazwach zaczynających się od \"-\")\n"
         "\n"
         "Kod wyjścia: 0, gdy wszystkie pliki skonwertowano; 1, gdy któregoś się nie udało;\n"
         "2, gdy wywołanie jest błędne.\n";
}

std::string follow_one_file_text(const std::string& option) { return "Opcja " + option + " śledzi jeden plik."; }

std::string udp_address_after_equals_text(const std::string& address) {
  return "Adres UDP podaje się po znaku =: --udp=" + address + ".";
}

std::string udp_lan_unicast_text(const std::string& address) {
  return "--udp-lan dotyczy grupy multicast (224.0.0.0-239.255.255.255); " + address +
         " przyjmuje datagramy tylko z tego komputera.";
}

}  // namespace front
