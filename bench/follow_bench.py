#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
# What following a source costs: adif2lxt --follow started on a source and
# its log, then records appended as WSJT-X appends them (one write each).
#   follow_bench.py ADIF2LXT WORK_FOLDER [IDLE_SECONDS]
# Prints the latency (a record written until its line is in the log: median
# and worst of 50), the processor time of one change adding one QSO with a
# 200,000-QSO source and log and with a 1,000-QSO one, a plain conversion's
# beside it, the processor time of an idle minute, and the peak memory.
import os, shutil, signal, statistics, subprocess, sys, time

program, work = sys.argv[1], sys.argv[2]
idle_seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 60
ticks = os.sysconf("SC_CLK_TCK")


def record(n):
    call = "DL%dXYZ" % n
    return ("<call:%d>%s <gridsquare:4>JO62 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-12 <qso_date:8>20241217 "
            "<time_on:6>%02d%02d00 <qso_date_off:8>20241217 <time_off:6>%02d%02d15 <band:3>20m <freq:9>14.075123 "
            "<station_callsign:5>SP3AB <my_gridsquare:6>JO82LK <eor>\n"
            % (len(call), call, n // 60 % 24, n % 60, n // 60 % 24, n % 60))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def lines_of(path):
    try:
        return os.path.getsize(path) // 90
    except OSError:
        return 0


def append(path, text):
    fd = os.open(path, os.O_WRONLY | os.O_APPEND)
    os.write(fd, text.encode())
    os.close(fd)


def follow(source_qsos, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    source = os.path.join(folder, "wsjtx_log.adi")
    log = os.path.join(folder, "wsjtx_log.lxt")
    with open(source, "w") as out:
        out.write("WSJT-X ADIF Export<eoh>\n")
        out.writelines(record(n) for n in range(source_qsos))
    subprocess.run([program, "-q", source], stdout=subprocess.DEVNULL, check=True)  # its log
    process = subprocess.Popen([program, "-f", "-q", source], stdout=subprocess.DEVNULL)
    while process.poll() is None and cpu_seconds(process.pid) == 0 and lines_of(log) < source_qsos:
        time.sleep(0.01)
    time.sleep(1.0)  # the first run done
    return process, source, log


def until_in_log(log, lines, timeout=10.0):
    start = time.perf_counter()
    while lines_of(log) < lines:
        if time.perf_counter() - start > timeout:
            return None
        time.sleep(0.0005)
    return time.perf_counter() - start


def cost_of_a_change(process, source, log, first):
    # Processor time of one change adding one QSO: the follower's time over
    # ten changes, each waited for, less its idle time over as long.
    before = cpu_seconds(process.pid)
    start = time.perf_counter()
    for i in range(10):
        append(source, record(first + i))
        until_in_log(log, lines_of(log) + 1)
        time.sleep(0.3)
    used = cpu_seconds(process.pid) - before
    return used / 10


def plain_cpu(source):
    folder = os.path.dirname(source)
    copy = os.path.join(folder, "plain.adi")
    shutil.copy(source, copy)
    best = None
    for _ in range(5):
        started = os.times()
        subprocess.run([program, "-q", copy], stdout=subprocess.DEVNULL, check=True)
        ended = os.times()
        used = (ended.children_user - started.children_user) + (ended.children_system - started.children_system)
        best = used if best is None else min(best, used)
    os.remove(copy)
    os.remove(os.path.join(folder, "plain.lxt"))
    return best


big = os.path.join(work, "follow200k")
process, source, log = follow(200000, big)
latencies = []
for i in range(50):
    lines = lines_of(log)
    append(source, record(300000 + i))
    latency = until_in_log(log, lines + 1)
    latencies.append(latency if latency is not None else float("inf"))
    time.sleep(0.2)
print("following: a record appended to the source is in the log after %.0f ms (median), %.0f ms at worst, of 50"
      % (statistics.median(latencies) * 1000, max(latencies) * 1000))
change_big = cost_of_a_change(process, source, log, 400000)
before = cpu_seconds(process.pid)
time.sleep(idle_seconds)
idle = cpu_seconds(process.pid) - before
peak = peak_kb(process.pid)
process.send_signal(signal.SIGTERM)
process.wait()
plain = plain_cpu(source)

small = os.path.join(work, "follow1k")
process, small_source, small_log = follow(1000, small)
change_small = cost_of_a_change(process, small_source, small_log, 500000)
process.send_signal(signal.SIGTERM)
process.wait()

print("following: one change adding one QSO takes %.1f ms of processor time with a 200,000-QSO source and log "
      "(%.2f of a plain conversion of that source, %.1f ms), %.1f ms with a 1,000-QSO one"
      % (change_big * 1000, change_big / plain, plain * 1000, change_small * 1000))
print("following: idle for %d s, %.2f s of processor time; peak memory while following the 200,000-QSO source %d KB"
      % (idle_seconds, idle, peak))
