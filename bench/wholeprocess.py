#!/usr/bin/env python3
"""Whole-process measurements of the table layer beside a hand-tuned reader and the common
dBase libraries: every program is timed with hyperfine (warm cache, one run), as a ratio to a
process that read()s the same file; `kiwo book` is timed against a process that makes one small
durable write on the same disk. Writes its section into bench/RESULTS.md (between the markers,
replacing an earlier one)."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

STATEMENT_ACCOUNT = "101"
BEGIN = "<!-- whole-process measurements -->"
END = "<!-- end of whole-process measurements -->"


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def hyperfine(commands, runs, warmup, prepare=None):
    """Times the named commands in one hyperfine run; returns {name: (mean, stddev, cpu)} in
    seconds, cpu being the mean user and system time together."""
    with tempfile.NamedTemporaryFile(suffix=".json") as export:
        args = ["hyperfine", "-N", "--style", "basic", "--warmup", str(warmup), "--runs",
                str(runs), "--export-json", export.name]
        if prepare:
            args += ["--prepare", prepare]
        for name, command in commands:
            args += ["-n", name, " ".join(command)]
        subprocess.run(args, check=True, stdout=sys.stderr)
        results = json.load(open(export.name))["results"]
    return {r["command"]: (r["mean"], r["stddev"], r["user"] + r["system"]) for r in results}


def checked_outputs(jobs):
    """Runs every reader of a job once and fails when their checksums differ."""
    outputs = {name: run(command).strip() for name, command in jobs}
    if len(set(outputs.values())) != 1:
        raise SystemExit("checksums differ: " + json.dumps(outputs, indent=1))
    return next(iter(outputs.values()))


def fsync_counts(command):
    """The fdatasync and fsync calls of a process, counted by strace."""
    trace = subprocess.run(["strace", "-f", "-c", "-e", "trace=fdatasync,fsync"] + command,
                           capture_output=True, text=True, check=True).stderr
    counts = {"fdatasync": 0, "fsync": 0}
    for line in trace.splitlines():
        fields = line.split()
        if fields and fields[-1] in counts:
            counts[fields[-1]] = int(fields[3])
    return counts


def ms(seconds):
    return f"{seconds * 1000:.1f} ms" if seconds < 1 else f"{seconds:.2f} s"


def table(title, rows, baseline, ours):
    lines = [f"| {title} | whole process | ± | × {baseline} | CPU (user + system) | × |",
             "|---|---:|---:|---:|---:|---:|"]
    base, base_cpu = rows[baseline][0], rows[baseline][2]
    for name, (mean, stddev, cpu) in rows.items():
        bold = "**" if name in ours else ""
        lines.append(f"| {bold}{name}{bold} | {ms(mean)} | {ms(stddev)} | "
                     f"{bold}{mean / base:.1f}{bold} | {ms(cpu)} | {cpu / base_cpu:.1f} |")
    return lines


def aim(text, ratio, limit):
    verdict = "met" if ratio <= limit else "**not met**"
    return f"- {text}: {ratio:.1f}× (aim {limit}×): {verdict}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", required=True, help="folder with the whole-process programs")
    parser.add_argument("--kiwo", required=True)
    parser.add_argument("--data", default="bench/data")
    parser.add_argument("--results", default="bench/RESULTS.md")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--source", default="unknown")
    args = parser.parse_args()

    data = Path(args.data)
    bin_dir = Path(args.bin)
    big = data / "journal-1m"
    journal = str(big / "journaal.dbf")
    members = str(big / "leden.dbf")

    def program(name):
        return str(bin_dir / name)

    peers = [(name, program(exe)) for name, exe in
             [("shapelib", "shapelib_walk"), ("Xbase64", "xbase64_walk")]
             if (bin_dir / exe).exists()]
    load_before = open("/proc/loadavg").read().split()[:3]

    walk_jobs = [("hand-tuned mmap reader", [program("mmap_walk"), "journal", journal,
                                             STATEMENT_ACCOUNT]),
                 ("kiwo (open + walk by field number)", [program("kiwo_walk"), "journal",
                                                         journal, STATEMENT_ACCOUNT])]
    walk_jobs += [(name, [exe, "journal", journal, STATEMENT_ACCOUNT]) for name, exe in peers]
    walk_sum = checked_outputs(walk_jobs)
    decode_jobs = [("hand-tuned mmap reader", [program("mmap_walk"), "members", members]),
                   ("kiwo by field number", [program("kiwo_walk"), "members", members])]
    decode_jobs += [(name, [exe, "members", members]) for name, exe in peers]
    decode_sum = checked_outputs(decode_jobs)

    walk = hyperfine([("raw read", [program("raw_read"), journal])] + walk_jobs[:2] +
                     [("kiwo open only", [program("kiwo_walk"), "open", journal])] +
                     walk_jobs[2:], args.runs, 3)
    decode = hyperfine([("raw read", [program("raw_read"), members])] + decode_jobs,
                       args.runs * 3, 5)

    # Bookings and read-only commands on copies, so that the generated data stays as it is.
    work = data / "work"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir()
    # The 1,000,000-row copy doubles as the administration the desktop program opens.
    copies = {"10k": work / "journal-10k", "1m": work / "full" / "kiwo+"}
    for label, copy in copies.items():
        shutil.copytree(data / f"journal-{label}", copy)
    kiwo = args.kiwo
    run([kiwo, "init", str(work / "empty" / "kiwo+")])
    book = lambda label: [kiwo, "book", str(copies[label]), STATEMENT_ACCOUNT, "102", "1,00",
                          "--desc", "bench"]
    for label in copies:
        run(book(label))
    books = hyperfine([("fsync_once", [program("fsync_once"), str(work)]),
                       ("kiwo book, 10,000-row journal", book("10k")),
                       ("kiwo book, 1,000,000-row journal", book("1m"))], args.runs, 3)
    readers = hyperfine([("kiwo check, 1,000,000-row journal", [kiwo, "check", str(copies["1m"])]),
                         ("kiwo accounts, 1,000,000-row journal",
                          [kiwo, "accounts", str(copies["1m"])])], args.runs, 2)
    desktop = hyperfine([(label,
                          ["env", f"KIWO_HOME={work / home}", f"XDG_CONFIG_HOME={work / home}",
                           "QT_QPA_PLATFORM=offscreen", "KIWO_QUIT_WHEN_SHOWN=1", kiwo])
                         for label, home in [("empty administration", "empty"),
                                             ("1,000,000-row journal, 10,000 members", "full")]],
                        args.runs, 2)
    syncs = {name: fsync_counts(command) for name, command in
             [("kiwo book", book("1m")), ("kiwo check", [kiwo, "check", str(copies["1m"])]),
              ("kiwo accounts", [kiwo, "accounts", str(copies["1m"])])]}
    shutil.rmtree(work, ignore_errors=True)
    load_after = open("/proc/loadavg").read().split()[:3]

    lines = [BEGIN, "## Whole processes (hyperfine, warm cache)", "",
             f"Source {args.source}; load average {' '.join(load_before)} before, "
             f"{' '.join(load_after)} after; {args.runs} runs per program (decode: "
             f"{args.runs * 3}). Every reader printed the same checksum: `{walk_sum}`, "
             f"`{decode_sum}`.", ""]
    lines += table("1,000,007-row journal (99 MB), walk picking one account", walk, "raw read",
                   {"kiwo (open + walk by field number)", "kiwo open only"})
    lines += [""] + table("10,000 members × 58 fields, decode all", decode, "raw read",
                          {"kiwo by field number"})
    book_rows = {**books, **readers}
    lines += [""] + table("Desktop program to its filled main screen (offscreen)", desktop,
                          "empty administration", set(desktop))
    lines += [""] + table("Commands as whole processes", book_rows, "fsync_once",
                          {n for n in book_rows if n.startswith("kiwo")})
    lines += ["", "Durable syncs per process (strace -c -e trace=fdatasync,fsync):", ""]
    lines += [f"- {name}: {c['fdatasync']} fdatasync, {c['fsync']} fsync"
              for name, c in syncs.items()]
    raw = walk["raw read"][0]
    fsync = books["fsync_once"][0]
    lines += ["", "Aims:", "",
              aim("walk of 1,000,000 journal rows (open, walk, close) against the raw read",
                  walk["kiwo (open + walk by field number)"][0] / raw, 3),
              aim("decode of every member field against the raw read",
                  decode["kiwo by field number"][0] / decode["raw read"][0], 7),
              aim("kiwo book on the 10,000-row journal against fsync_once",
                  books["kiwo book, 10,000-row journal"][0] / fsync, 8),
              aim("kiwo book on the 1,000,000-row journal against fsync_once",
                  books["kiwo book, 1,000,000-row journal"][0] / fsync, 8),
              aim("desktop program reaching its filled main screen with the 1,000,000-row "
                  "journal and 10,000 members against an empty administration",
                  desktop["1,000,000-row journal, 10,000 members"][0] /
                  desktop["empty administration"][0], 2),
              f"- kiwo check and kiwo accounts write nothing and sync nothing: "
              f"{'met' if all(sum(syncs[n].values()) == 0 for n in ('kiwo check', 'kiwo accounts')) else '**not met**'}",
              END]

    results = Path(args.results)
    text = results.read_text() if results.exists() else ""
    section = "\n".join(lines) + "\n"
    if BEGIN in text and END in text:
        text = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END) + "\n?", lambda _: section, text,
                      flags=re.S)
    else:
        text = text.rstrip("\n") + "\n\n" + section
    results.write_text(text)
    print(section)


if __name__ == "__main__":
    main()
