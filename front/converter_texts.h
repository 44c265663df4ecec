// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
#ifndef TORVANE_FRONT_CONVERTER_TEXTS_H
#define TORVANE_FRONT_CONVERTER_TEXTS_H

// What the command-line converters say of themselves, and the table of the
// options they take.

#include <cstdint>
#include <span>
#include <string>

#include "front/arguments.h"
#include "front/texts.h"

namespace front {

/// The converters' options, in the order of their help.
enum ConverterOption : std::size_t {
  kHelp, kVersion, kQuiet, kAppend, kFollow, kUdp, kUdpLan, kLog, kSince, kUntil
};

/// An option in a converter's usage line: in brackets unless `required`;
/// `holds_next`: the next item is written inside this one's brackets
/// ("[--udp[=ADRES:PORT] [--udp-lan]]").
struct UsageItem {
  ConverterOption option;
  bool required = false;
  bool holds_next = false;
};
/// One line of a converter's usage: its options, then what names its files.
struct UsageLine {
  std::span<const UsageItem> items;
  const char* files;
};

/// A converter's own words: its name, its usage lines, and what --help says
/// after the usage before the options.
struct ConverterText {
  const char* name;
  std::span<const UsageLine> usage;
  const char* description;
  bool appends;  ///< takes every option (adif2lxt); otherwise only those of both converters
};
extern const ConverterText kAdif2lxtText;
extern const ConverterText kLxt2adifText;

/// The options `converter` takes, for the argument reader.
std::span<const Option> converter_options(const ConverterText& converter);
/// Which option is the one at `index` of converter_options().
ConverterOption converter_option(const ConverterText& converter, std::size_t index);

/// The usage: "Użycie: " and its lines, without the last line's end.
std::string converter_usage(const ConverterText& converter);
/// The whole answer to --help.
std::string converter_help(const ConverterText& converter);

/// Reads "A.B.C.D:PORT" (an IPv4 address, a port from 1 to 65535): the
/// address in host order.
bool read_udp_address(const std::string& text, std::uint32_t& address, std::uint16_t& port);
/// --udp=X where X is no ADRES:PORT.
std::string bad_udp_text(const std::string& given);
/// The port that another program holds.
std::string udp_port_held_text(const std::string& address);
/// A socket that could not listen (the system's reason after it).
std::string udp_failed_text(const std::string& address);
/// A multicast group joined on no interface.
std::string udp_not_joined_text(const std::string& address);

/// --udp (or --udp-lan, `option` as given) with sources that go into logs
/// of several names: "Opcja OPTION zapisuje QSO z UDP do jednego logu: przy
/// kilku plikach podaj --log PLIK."; `option` empty: the windows' words,
/// "QSO z UDP zapisuję do jednego logu: przy kilku plikach wybierz jeden log."
std::string udp_one_log_text(const std::string& option = {});
/// --udp given an address after a space: "Adres UDP podaje się po znaku =:
/// --udp=ADDRESS."
std::string udp_address_after_equals_text(const std::string& address);
/// --udp-lan with an address that is no multicast group's.
std::string udp_lan_unicast_text(const std::string& address);

/// --since after --until.
inline constexpr const char* kRangeOrderText = "Data --since jest późniejsza niż data --until.";

}  // namespace front

#endif  // TORVANE_FRONT_CONVERTER_TEXTS_H
