#!/usr/bin/env python3
"""Times commands against each other: RUNS rounds, each running every command
once in turn (interleaved, so that a slow minute of the machine weighs on all
alike), output thrown away. Prints, per command, the median and the fastest
wall time in seconds, on one line: "median fastest".

    time_runs.py RUNS -- COMMAND ARG... -- COMMAND ARG...
"""
import statistics
import subprocess
import sys
import time


def main():
    runs = int(sys.argv[1])
    commands, current = [], None
    for word in sys.argv[2:]:
        if word == "--":
            current = []
            commands.append(current)
        else:
            current.append(word)
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, command in enumerate(commands):
            start = time.perf_counter()
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            times[i].append(time.perf_counter() - start)
    for t in times:
        print(f"{statistics.median(t):.4f} {min(t):.4f}")


if __name__ == "__main__":
    main()
