#!/usr/bin/env python3
"""The browser build plays the same races as the native one.

    scripts/web-race-check.py build/web-objects NATIVE_LEDGELINE   (the folder of ledgeline-node.js)

Runs headless races and an autoplay session with the WebAssembly build in node (on the real disk)
and with the native build, each from empty saved progress, and compares every result and
progress line and what the two save files hold.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

RUNS = [
    ["--headless", "--level", "1", "--autopilot", "--seed", "1"],
    ["--headless", "--level", "2", "--player", "casual", "--seed", "2"],
    ["--headless", "--level", "6", "--autopilot", "--seed", "3"],
    ["--headless", "--level", "13", "--player", "idle", "--seed", "4"],
    ["--headless", "--level", "40", "--autopilot", "--seed", "5"],  # a generated course
    ["--headless", "--autoplay", "4", "--seed", "6"],
]


def outcome(command, arguments):
    with tempfile.TemporaryDirectory(prefix="ledgeline-race-") as data:
        run = subprocess.run(command + arguments + ["--data-dir", data], capture_output=True, text=True, timeout=600)
        lines = [line for line in run.stdout.splitlines() if line.startswith(("result ", "progress "))]
        with sqlite3.connect(os.path.join(data, "progress.sqlite")) as db:
            saved = sorted(db.execute("SELECT key, value FROM prefs"))
        return run.returncode, lines, saved


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    web = [os.environ.get("NODE", "node"), os.path.join(sys.argv[1], "ledgeline-node.js")]
    native = [sys.argv[2]]
    failures = 0
    for arguments in RUNS:
        expected, got = outcome(native, arguments), outcome(web, arguments)
        shown = " ".join(arguments)
        if got != expected:
            failures += 1
            print(f"web-race-check: {shown}\n  native: {expected}\n  web:    {got}", file=sys.stderr)
        elif not expected[1]:
            failures += 1
            print(f"web-race-check: {shown} printed no result line", file=sys.stderr)
        else:
            print(f"web-race-check: {shown}: {expected[1][-1]} (the same in both)")
    if failures:
        sys.exit(f"web-race-check: {failures} of {len(RUNS)} runs differ between the builds")


if __name__ == "__main__":
    main()
