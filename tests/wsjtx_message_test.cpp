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
#include "tests/test_support.h"

namespace {

using Kind = engine::WsjtxMessage::Kind;

using test_support::Datagram;


constexpr std::int64_t kDec17 = 2461392;  // 2026-12-17's Julian day
const std::string kAdif =
    "\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:6>DL1ABC <gridsquare:4>JO62 <mode:3>FT8 "
    "<qso_date:8>20261217 <time_on:6>114653 <band:3>20m <freq:9>14.075123 <EOR>";

Datagram qso_logged(const std::string& call, int time_kind = 1) {
  Datagram d = Datagram::header(5);
  d.date_time(kDec17, (11 * 3600 + 47 * 60) * 1000, time_kind)
      .text(call)
      .text("JO62")
      .number(14075123, 8)
      .text("FT8")
      .text("-10")
      .text("-12")
      .text("5")
      .text("")
      .text("Hans")
      .date_time(kDec17, (11 * 3600 + 46 * 60 + 53) * 1000, time_kind)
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
    const engine::WsjtxMessage message = read(Datagram::header(12, schema).text(kAdif));
    EXPECT_EQ(message.kind, Kind::Qso);
    EXPECT_EQ(message.id, "WSJT-X");
    EXPECT_EQ(message.adif, kAdif);
  }
}

// A call that WSJT-X wraps in angle brackets comes unwrapped from a Logged
// ADIF as from a QSO Logged; any other text as sent.
TEST(WsjtxMessageTest, ALoggedAdifsCallInAngleBracketsIsUnwrapped) {
  const struct {
    std::string sent, read;
  } cases[] = {
      {"<call:11><PJ4/K1ABC> <eor>", "<call:9>PJ4/K1ABC <eor>"},
      {"<EOH><CALL:11:S><PJ4/K1ABC><eor>", "<EOH><CALL:9:S>PJ4/K1ABC<eor>"},
      {"<call:6>K1ABC> <eor>", "<call:6>K1ABC> <eor>"},
      {"<call:2><> <eor>", "<call:0> <eor>"},
      {"<call:20><PJ4", "<call:20><PJ4"},
      {"<comment:5><x1> <eor>", "<comment:5><x1> <eor>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    EXPECT_EQ(read(Datagram::header(12).text(c.sent)).adif, c.read);
  }
}

TEST(WsjtxMessageTest, QsoLoggedIsBuiltIntoARecordOfItsTimeOn) {
  const std::string record =
      "<EOH>\n<CALL:6>DL1ABC <GRIDSQUARE:4>JO62 <FREQ:9>14.075123 <MODE:3>FT8 <RST_SENT:3>-10 <RST_RCVD:3>-12 "
      "<NAME:4>Hans <QSO_DATE:8>20261217 <TIME_ON:6>114653 <EOR>\n";
  for (const int time_kind : {0, 1, 2}) {  // local, UTC, an offset: always read as UTC
    SCOPED_TRACE(time_kind);
    const engine::WsjtxMessage message = read(qso_logged("DL1ABC", time_kind));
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
  Datagram past_end = Datagram::header(12);
  past_end.number(1000, 4).text("<call:3>K1A <eor>");
  const struct {
    const char* name;
    Datagram datagram;
    Kind kind;
  } cases[] = {
      {"a heartbeat", Datagram::header(0).number(3, 4), Kind::Other},
      {"a decode", Datagram::header(2).number(1, 1), Kind::Other},
      {"another magic", Datagram::header(12, 3, 0xadbccbdb).text(kAdif), Kind::Malformed},
      {"schema 1", Datagram::header(12, 1).text(kAdif), Kind::Malformed},
      {"a text that runs past the end", past_end, Kind::Malformed},
      {"a null text", Datagram::header(12).null(), Kind::Malformed},
      {"an empty text", Datagram::header(12).text(""), Kind::Malformed},
      {"no text at all", Datagram::header(12), Kind::Malformed},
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
