#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 the Torvane developers
"""Times commands against each other: RUNS rounds, each running every command
once (interleaved, so that a slow minute of the machine weighs on all alike;
the order turns from round to round, so that none always goes first), output
thrown away. With --warm FILE, FILE is read whole, untimed, right before each
run, so that every run finds it in the page cache (this machine's memory
manager pages out what it finds idle). With --reset FROM TO, FROM is copied
over TO, untimed, right before each run (a log that an appending run changes
is the same for every run). Prints, per command, the median and the fastest
wall time in seconds, on one line: "median fastest".

    time_runs.py RUNS [--warm FILE] [--reset FROM TO] -- COMMAND ARG... -- COMMAND ARG...
"""
import shutil
import statistics
import subprocess
import sys
import time


def warm(path):
    with open(path, "rb") as f:
        while f.read(1 << 20):
            pass


def main():
    runs = int(sys.argv[1])
    words = sys.argv[2:]
    warm_path = None
    if words[:1] == ["--warm"]:
        warm_path, words = words[1], words[2:]
    reset = None
    if words[:1] == ["--reset"]:
        reset, words = (words[1], words[2]), words[3:]
    commands, current = [], None
    for word in words:
        if word == "--":
            current = []
            commands.append(current)
        else:
            current.append(word)
    times = [[] for _ in commands]
    for round_number in range(runs):
        shift = round_number % len(commands)
        for i in list(range(len(commands)))[shift:] + list(range(len(commands)))[:shift]:
            if reset:
                shutil.copyfile(*reset)
                warm(reset[1])
            if warm_path:
                warm(warm_path)
            start = time.perf_counter()
            subprocess.run(commands[i], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            times[i].append(time.perf_counter() - start)
    for t in times:
        print(f"{statistics.median(t):.4f} {min(t):.4f}")


if __name__ == "__main__":
    main()
