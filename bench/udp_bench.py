#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
# What WSJT-X's datagrams cost a follower: adif2lxt --udp on the loopback.
#   udp_bench.py ADIF2LXT WORK_FOLDER
# Prints the latency of a datagram's QSO (median and worst of 50, one every
# 100 ms), whether 10,000 datagrams of random bytes and 10,000 malformed
# WSJT-X datagrams (one a millisecond) changed the log and how many were
# counted, and the peak memory.
import os, random, shutil, signal, socket, statistics, struct, subprocess, sys, time

program, work = sys.argv[1], sys.argv[2]


def text(b):
    return struct.pack(">I", len(b)) + b


def header(kind, schema=3, magic=0xADBCCBDA):
    return struct.pack(">III", magic, schema, kind) + text(b"WSJT-X")


def logged(n):
    call = ("DL%dXYZ" % n).encode()
    adif = (b"<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:%d>%s <mode:3>FT8 <qso_date:8>20241217 "
            b"<time_on:6>%02d%02d00 <band:3>20m <freq:9>14.075123 <EOR>" % (len(call), call, n // 60 % 24, n % 60))
    return header(12) + text(adif)


def lines_of(path):
    try:
        return os.path.getsize(path) // 90
    except OSError:
        return 0


folder = os.path.join(work, "udp")
shutil.rmtree(folder, ignore_errors=True)
os.makedirs(folder)
probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
source, log = os.path.join(folder, "wsjtx_log.adi"), os.path.join(folder, "wsjtx_log.lxt")
process = subprocess.Popen([program, "-q", "--udp=127.0.0.1:%d" % port, source], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE)
time.sleep(1.0)
sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
latencies = []
for n in range(50):
    before = lines_of(log)
    start = time.perf_counter()
    sender.sendto(logged(n), ("127.0.0.1", port))
    while lines_of(log) <= before and time.perf_counter() - start < 5:
        time.sleep(0.0005)
    latencies.append(time.perf_counter() - start)
    time.sleep(max(0.0, 0.1 - (time.perf_counter() - start)))
print("udp: a datagram's QSO is in the log after %.1f ms (median), %.1f ms at worst, of 50 sent one every 100 ms"
      % (statistics.median(latencies) * 1000, max(latencies) * 1000))

with open(log, "rb") as f:
    kept = f.read()
rng = random.Random(1)
malformed = [header(12, 3, 0xADBCCBDB) + text(b"<call:3>K1A <eor>"), header(12, 1) + text(b"<call:3>K1A <eor>"),
             header(12) + struct.pack(">I", 1000) + b"<call:3>", header(12) + struct.pack(">I", 0xFFFFFFFF),
             header(12) + text(b""), header(5) + struct.pack(">qI", 2461392, 0)]
sent = 0
for n in range(10000):
    sender.sendto(bytes(rng.getrandbits(8) for _ in range(rng.randint(1, 300))), ("127.0.0.1", port))
    sender.sendto(malformed[n % len(malformed)], ("127.0.0.1", port))
    sent += 2
    time.sleep(0.001)
time.sleep(1.0)
with open("/proc/%d/status" % process.pid) as status:
    peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
process.send_signal(signal.SIGTERM)
_, err = process.communicate()
with open(log, "rb") as f:
    unchanged = f.read() == kept
counted = [line for line in err.decode().splitlines() if "Pominięto" in line]
print("udp: %d datagrams of random bytes and malformed ones, one a millisecond: the log %s; %s; peak memory %d KB"
      % (sent, "unchanged" if unchanged else "CHANGED", counted[-1] if counted else "none counted", peak))
