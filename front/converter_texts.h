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

/// A converter's own words: its name, its usage line (without its line
/// end), and what --help says after the usage line before the options.
struct ConverterText {
  const char* name;
  const char* usage;
  const char* description;
  bool appends;  ///< takes --append
};
extern const ConverterText kAdif2lxtText;
extern const ConverterText kLxt2adifText;

/// The converters' options, in this order (lxt2adif's table lacks --append,
/// --follow, --udp and --udp-lan).
enum ConverterOption : std::size_t { kSince, kUntil, kAppend, kFollow, kUdp, kUdpLan, kQuiet, kHelp, kVersion };
std::span<const Option> converter_options(const ConverterText& converter);
/// The place in ConverterOption's order of the option at `index` of the table.
ConverterOption converter_option(const ConverterText& converter, std::size_t index);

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

/// --follow given more than one file: "Opcja OPTION śledzi jeden plik."
/// with the option given (--follow, -f, --udp or --udp-lan).
std::string follow_one_file_text(const std::string& option);
/// --udp given an address after a space: "Adres UDP podaje się po znaku =:
/// --udp=ADDRESS."
std::string udp_address_after_equals_text(const std::string& address);
/// --udp-lan with an address that is no multicast group's.
std::string udp_lan_unicast_text(const std::string& address);

/// --since after --until.
inline constexpr const char* kRangeOrderText = "Data --since jest późniejsza niż data --until.";

}  // namespace front

#endif  // TORVANE_FRONT_CONVERTER_TEXTS_H
