// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 the Torvane developers
// WSJT-X's and JTDX's datagrams, built here after WSJT-X's message formats,
// read as a log needs them: the QSO of "Logged ADIF" and "QSO Logged",
// anything else ignored, nothing read past a datagram's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/wsjtx_message.h"

namespace {

using Kind = engine::WsjtxMessage::Kind;

// A datagram in QDataStream's big-endian format.
struct Datagram {
  std::vector<unsigned char> bytes;
  Datagram& number(std::uint64_t value, int size) {
    for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return *this;
  }
  Datagram& text(const std::string& value) {
    number(value.size(), 4);
    bytes.insert(bytes.end(), value.begin(), value.end());
    return *this;
  }
  Datagram& null() { return number(0xffffffff, 4); }
  // A QDateTime: the Julian day, the milliseconds since midnight, the spec (2: an offset follows).
  Datagram& date_time(std::int64_t julian_day, std::uint32_t milliseconds, int spec = 1) {
    number(static_cast<std::uint64_t>(julian_day), 8).number(milliseconds, 4).number(static_cast<unsigned>(spec), 1);
    if (spec == 2) number(3600, 4);
    return *this;
  }
  Datagram& cut(std::size_t size) {
    bytes.resize(size);
    return *this;
  }
};

Datagram header(std::uint32_t type, std::uint32_t schema = 3, std::uint32_t magic = 0xadbccbda) {
  Datagram d;
  d.number(magic, 4).number(schema, 4).number(type, 4).text("WSJT-X");
  return d;
}

constexpr std::int64_t kDec17 = 2461392;  // 2026-12-17's Julian day
const std::string kAdif =
    "\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:6>DL1ABC <gridsquare:4>JO62 <mode:3>FT8 "
    "<qso_date:8>20261217 <time_on:6>114653 <band:3>20m <freq:9>14.075123 <EOR>";

Datagram qso_logged(const std::string& call, int spec = 1) {
  Datagram d = header(5);
  d.date_time(kDec17, (11 * 3600 + 47 * 60) * 1000, spec)
      .text(call)
      .text("JO62")
      .number(14075123, 8)
      .text("FT8")
      .text("-10")
      .text("-12")
      .text("5")
      .text("")
      .text("Hans")
      .date_time(kDec17, (11 * 3600 + 46 * 60 + 53) * 1000, spec)
      .text("")
      .text("SP3AB")
      .text("JO82")
      .text("")
      .text("")
      .text("");
  return d;
}

engine::WsjtxMessage read(const Datagram& d) { return engine::read_wsjtx_message(d.bytes.data(), d.bytes.size()); }

TEST(WsjtxMessageTest, LoggedAdifGivesItsTextAsSent) {
  for (const std::uint32_t schema : {2u, 3u, 4u}) {
    SCOPED_TRACE(schema);
    const engine::WsjtxMessage message = read(header(12, schema).text(kAdif));
    EXPECT_EQ(message.kind, Kind::Qso);
    EXPECT_EQ(message.id, "WSJT-X");
    EXPECT_EQ(message.adif, kAdif);
  }
}

TEST(WsjtxMessageTest, QsoLoggedIsBuiltIntoARecordOfItsTimeOn) {
  const std::string record =
      "<EOH>\n<CALL:6>DL1ABC <GRIDSQUARE:4>JO62 <FREQ:9>14.075123 <MODE:3>FT8 <RST_SENT:3>-10 <RST_RCVD:3>-12 "
      "<NAME:4>Hans <QSO_DATE:8>20261217 <TIME_ON:6>114653 <EOR>\n";
  for (const int spec : {0, 1, 2}) {  // local, UTC, an offset: always read as UTC
    SCOPED_TRACE(spec);
    const engine::WsjtxMessage message = read(qso_logged("DL1ABC", spec));
    EXPECT_EQ(message.kind, Kind::Qso);
    EXPECT_EQ(message.adif, record);
  }
  EXPECT_NE(read(qso_logged("<PJ4/K1ABC>")).adif.find("<CALL:9>PJ4/K1ABC "), std::string::npos);
  EXPECT_NE(read(qso_logged("SP3ŁÓ")).adif.find("<CALL:7>SP3ŁÓ "), std::string::npos);  // bytes, as sent
  // The fields a sender may leave out at the end.
  Datagram short_one = qso_logged("DL1ABC");
  constexpr std::size_t kAfterTimeOn = 6 * 4 + 5 + 4;  // six texts, "SP3AB" and "JO82" among them
  short_one.cut(short_one.bytes.size() - kAfterTimeOn);
  EXPECT_EQ(read(short_one).kind, Kind::Qso);
}

TEST(WsjtxMessageTest, WhatIsNoQsoIsIgnored) {
  Datagram before_time_on = qso_logged("DL1ABC");
  before_time_on.cut(before_time_on.bytes.size() - (6 * 4 + 5 + 4) - 1);
  Datagram past_end = header(12);
  past_end.number(1000, 4).text("<call:3>K1A <eor>");
  const struct {
    const char* name;
    Datagram datagram;
    Kind kind;
  } cases[] = {
      {"a heartbeat", header(0).number(3, 4), Kind::Other},
      {"a decode", header(2).number(1, 1), Kind::Other},
      {"another magic", header(12, 3, 0xadbccbdb).text(kAdif), Kind::Malformed},
      {"schema 1", header(12, 1).text(kAdif), Kind::Malformed},
      {"a text that runs past the end", past_end, Kind::Malformed},
      {"a null text", header(12).null(), Kind::Malformed},
      {"an empty text", header(12).text(""), Kind::Malformed},
      {"no text at all", header(12), Kind::Malformed},
      {"a QSO Logged that ends before its time on", before_time_on, Kind::Malformed},
      {"an id that runs past the end", Datagram().number(0xadbccbda, 4).number(3, 4).number(12, 4).number(99, 4),
       Kind::Malformed},
      {"nothing", Datagram(), Kind::Malformed},
      {"three bytes", Datagram().number(0xadbccb, 3), Kind::Malformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::WsjtxMessage message = read(c.datagram);
    EXPECT_EQ(message.kind, c.kind);
    EXPECT_TRUE(message.adif.empty());
  }
}

}  // namespace
