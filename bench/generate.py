#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
"""Writes realistic ADIF logs for the benchmark.

  generate.py lines N FILE     N QSOs, one record a line, CR LF (about 300 bytes, 16 fields a QSO)
  generate.py oneline N FILE   the same N QSOs on one line, no line end at all
  generate.py field MB FILE    one QSO whose COMMENT field holds MB megabytes
  generate.py utf8 N FILE      like lines, in UTF-8, with Polish names and places
"""
import random
import sys

BANDS = [("160m", 1.8), ("80m", 3.5), ("40m", 7.0), ("30m", 10.1), ("20m", 14.0), ("17m", 18.068),
         ("15m", 21.0), ("12m", 24.89), ("10m", 28.0), ("6m", 50.0), ("2m", 144.0)]
MODES = ["FT8", "CW", "SSB", "FT4", "RTTY", "FM"]
NAMES = ["Jan", "Piotr", "Anna", "John", "Hans", "Marek", "Kenji", "Maria", "Tomasz", "Ewa"]
QTHS = ["Warszawa", "Poznan", "New York", "Berlin", "Tokyo", "Krakow", "Gdansk", "Praha", "Wien"]
POLISH_NAMES = ["Łukasz", "Jędrzej", "Bożena", "Grzegorz", "Małgorzata", "Józef", "Żaneta", "Paweł"]
POLISH_QTHS = ["Łódź", "Gdańsk", "Kraków", "Zielona Góra", "Poznań", "Wrocław", "Białystok", "Toruń"]


def field(name, value):
    return "<%s:%d>%s " % (name, len(value.encode("utf-8")), value)


def qso(rng, i, polish=False):
    band, base = rng.choice(BANDS)
    call = "%s%d%s" % (rng.choice(["SP", "DL", "K", "W", "JA", "OK", "G", "F"]), rng.randint(0, 9),
                       "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(rng.randint(2, 3))))
    day = 1 + i % 28
    text = "".join([
        field("CALL", call),
        field("QSO_DATE", "2024%02d%02d" % (1 + i % 12, day)),
        field("TIME_ON", "%02d%02d%02d" % (i % 24, i % 60, (i * 7) % 60)),
        field("QSO_DATE_OFF", "2024%02d%02d" % (1 + i % 12, day)),
        field("TIME_OFF", "%02d%02d%02d" % (i % 24, (i + 1) % 60, (i * 7) % 60)),
        field("BAND", band),
        field("FREQ", "%.6f" % (base + rng.random() * 0.1)),
        field("MODE", rng.choice(MODES)),
        field("RST_SENT", rng.choice(["599", "59", "-10", "+02"])),
        field("RST_RCVD", rng.choice(["599", "57", "-15", "-03"])),
        field("NAME", rng.choice(POLISH_NAMES if polish else NAMES)),
        field("QTH", rng.choice(POLISH_QTHS if polish else QTHS)),
        field("GRIDSQUARE", "%s%s%d%d" % (rng.choice("ABCDEFGHIJKLMNOPQR"), rng.choice("ABCDEFGHIJKLMNOPQR"),
                                          rng.randint(0, 9), rng.randint(0, 9))),
        field("STATION_CALLSIGN", "SP3XYZ"),
        field("MY_GRIDSQUARE", "JO82LK"),
        field("COMMENT", "Sent: %+03d Rcvd: %+03d" % (rng.randint(-24, 9), rng.randint(-24, 9))),
    ])
    return text + "<EOR>"


def main():
    kind, amount, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rng = random.Random(2026)
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write("Generated for the benchmark\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:7>bench <EOH>")
        if kind == "field":
            out.write("\r\n<CALL:5>Q1XYZ <COMMENT:%d>" % (amount * 1000000))
            chunk = ("comment text " * 80000)[:1000000]
            for _ in range(amount):
                out.write(chunk)
            out.write(" <EOR>\r\n")
            return
        end = "" if kind == "oneline" else "\r\n"
        out.write(end)
        batch = []
        for i in range(amount):
            batch.append(qso(rng, i, kind == "utf8") + end)
            if len(batch) == 10000:
                out.write("".join(batch))
                batch = []
        out.write("".join(batch))


if __name__ == "__main__":
    main()
