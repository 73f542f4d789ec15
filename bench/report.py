#!/usr/bin/env python3
"""Turns the JSON output of kiwo_bench into bench/RESULTS.md (written to stdout)."""

import argparse
import json
import os
import platform
import re
import subprocess
from pathlib import Path

# What each benchmark measures, what its baseline is, and the unit its time is shown per.
DESCRIPTIONS = {
    "open_count_journal": ("Open journaal.dbf (DbfTable) and count its rows", "read() of journaal.dbf"),
    "walk_account_floatAt": (
        "Statement walk of account 101 over the journal: fieldIndex once, floatAt(int) per row",
        "read() of journaal.dbf",
    ),
    "walk_account_asFloat": (
        "Same walk with asFloat(\"Vanrekening\") etc. by name",
        "read() of journaal.dbf",
    ),
    "statement_build": (
        "Build the statement of account 101 into hulp.dbf of a copy (journal walk, durable "
        "replacement of the table)",
        "read() of journaal.dbf",
    ),
    "chart2_series": (
        "Chart 2's series from the whole journal: income and expenses per month (one walk)",
        "read() of journaal.dbf",
    ),
    "decode_members": (
        "Decode every field of every member (asString for text, asBoolean for the 36 marks)",
        "read() of leden.dbf",
    ),
    "decode_members_byNumber": (
        "Same decoding with fieldIndex once, stringAt(int)/booleanAt(int) per field",
        "read() of leden.dbf",
    ),
    "filter_members_rawText": (
        "Filter on Naam contains \"dijk\" (rawText + cp1252::foldCase), recordCount()",
        "read() of leden.dbf",
    ),
    "filter_members_asString": (
        "Same filter with asString(\"Naam\") + QString::contains(CaseInsensitive)",
        "read() of leden.dbf",
    ),
    "print_members_all_pdf": (
        "Lay out \"Alles\" (a block per member, every field) and write it to a PDF",
        "read() of leden.dbf",
    ),
    "journal_overview_last": (
        "Open Journaalmutaties (filter on, count, grid) and jump to its last row",
        "read() of journaal.dbf",
    ),
    "member_screen_open": (
        "Open Invoer leden with its record count shown",
        "read() of leden.dbf",
    ),
    "member_screen_filter": (
        "Type \"dijk\" into the Naam filter box of Invoer leden: grid and record count follow",
        "read() of leden.dbf",
    ),
    "letters_merged_pdf": (
        "Merge one letter per member (1,000 members) and write the letters to a PDF",
        "read() of leden.dbf",
    ),
    "letters_unmerged_pdf": (
        "The same letter without codes laid out 1,000 times and written to a PDF",
        "read() of leden.dbf",
    ),
    "pack_reindex_accounts": (
        "Pack and reindex rekeningen.dbf (exclusive, declar::packAndReindex; one deleted row)",
        "read() of rekeningen.dbf",
    ),
    "book_durable": (
        "One durable declar::book (10,000 in a row on a copy; time per booking)",
        "one pwrite + fdatasync, same directory",
    ),
}
ORDER = list(DESCRIPTIONS)
SIZES = ["10k", "100k", "1m"]

AIMS = [
    ("Walking 1,000,000 journal rows within 4x the raw read", ["walk_account_floatAt/1m"], 4.0),
    ("Building the statement of account 101 from 1,000,000 journal rows within 6x the raw read",
     ["statement_build/1m"], 6.0),
    ("Building chart 2's series from 1,000,000 journal rows within 4x the raw read",
     ["chart2_series/1m"], 4.0),
    ("Proposing the bookings of a 1,000-entry bank statement over 1,000,000 journal rows within "
     "15x the raw read of the journal and the members", ["bank_import_plan/1m"], 15.0),
    ("Decoding every field of the 10,000-member table within 8x the raw read",
     ["decode_members/10k"], 8.0),
    ("A durable booking within 4x one fdatasync",
     ["book_durable/10k", "book_durable/100k", "book_durable/1m"], 4.0),
    ("The members filter within 10x the raw read of leden.dbf", ["filter_members_rawText/10k"],
     10.0),
    ("Opening Journaalmutaties on 1,000,000 journal rows and jumping to the last row within 2x "
     "the raw read", ["journal_overview_last/1m"], 2.0),
    ("Opening Invoer leden with its record count within 10x the raw read of leden.dbf",
     ["member_screen_open/10k"], 10.0),
    ("A name typed into the Naam filter of Invoer leden within 10x the raw read of leden.dbf",
     ["member_screen_filter/10k"], 10.0),
]


def fmt_time(us):
    if us is None:
        return "-"
    if us >= 1000.0:
        return f"{us / 1000.0:,.2f} ms"
    return f"{us:,.1f} µs"


def fmt_count(value):
    return f"{int(round(value)):,}"


def load_runs(path):
    """Per benchmark name: the median of its repetitions, or its single run."""
    with open(path) as f:
        report = json.load(f)
    runs = {}
    singles = {}
    for b in report["benchmarks"]:
        name = re.sub(r"/(manual_time|min_time:[0-9.]+|repeats:\d+|iterations:\d+)", "",
                      b.get("run_name", b["name"]))
        if b.get("error_occurred"):
            runs[name] = {"error": b.get("error_message", "error")}
            continue
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                runs[name] = b
        else:
            singles.setdefault(name, b)
    for name, b in singles.items():
        runs.setdefault(name, b)
    return report["context"], runs


def per_op_us(b):
    factor = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
    return b["real_time"] * factor


def notes_for(key, b):
    notes = []
    if "rows" in b and key != "book_durable":
        notes.append(f"{fmt_count(b['rows'])} rows")
    if "matched" in b:
        notes.append(f"{fmt_count(b['matched'])} matching")
    if "ns_per_row" in b:
        notes.append(f"{b['ns_per_row']:.0f} ns/row")
    if "ns_per_field" in b:
        notes.append(f"{b['ns_per_field']:.0f} ns/field ({int(b['fields'])} fields)")
    if "x_fdatasync" in b:
        notes.append(f"{b['x_fdatasync']:.1f}x one fdatasync ({fmt_time(b['fdatasync_us'])})")
    if "pages_per_s" in b:
        notes.append(f"{fmt_count(b['pages'])} pages, {b['pages_per_s']:.0f} pages/s")
    if "rows_before" in b:
        notes.append(f"journal had {fmt_count(b['rows_before'])} rows")
    if b.get("run_type") == "aggregate":
        notes.append(f"median of {b.get('repetitions', '?')} runs")
    return "; ".join(notes)


def machine_lines(context, data_dir):
    lines = []
    cpu = "unknown CPU"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    mem = ""
    try:
        for line in open("/proc/meminfo"):
            if line.startswith("MemTotal"):
                mem = f"{int(line.split()[1]) / 1024 / 1024:.1f} GiB RAM"
    except OSError:
        pass
    debian = ""
    try:
        debian = "Debian " + open("/etc/debian_version").read().strip()
    except OSError:
        pass
    fs = ""
    try:
        out = subprocess.run(["df", "-T", str(data_dir)], capture_output=True, text=True).stdout
        parts = out.splitlines()[1].split()
        fs = f"{parts[1]} on {parts[0]}"
    except (OSError, IndexError):
        pass
    lines.append(f"- Machine: {os.cpu_count()} cores ({cpu}, {context.get('mhz_per_cpu', '?')} MHz), "
                 f"{mem}, {debian}, Linux {platform.release()}")
    lines.append(f"- Disk of bench/data: {fs}")
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--source", default="")
    parser.add_argument("--load", default="")
    parser.add_argument("--load-after", default="")
    args = parser.parse_args()

    context, runs = load_runs(args.results)
    data_dir = Path(args.data)

    out = []
    out.append("# Benchmark results")
    out.append("")
    out.append("Written by `scripts/bench` from a run of `kiwo_bench` over the administrations "
               "in `bench/data` (10,000 members; journals of 10,007, 100,007 and 1,000,007 rows made "
               "by `kiwo demo`).")
    out.append("")
    out.append(f"- Date: {context.get('date', '?')}")
    if args.source:
        out.append(f"- Sources: {args.source}")
    out.extend(machine_lines(context, data_dir))
    busy = bool(args.load) and float(args.load.split()[0]) > (os.cpu_count() or 1)
    if args.load:
        out.append(f"- Load average at start / end of the run: {args.load} / {args.load_after} "
                   "(other jobs share the machine; the ratios are measured side by side in the "
                   "same run, so they suffer less from that than the absolute times)")
        if busy:
            out.append("- **The machine was busy during this run** (load above the number of "
                       "cores): absolute times are inflated, and with a congested disk every "
                       "fdatasync waits in the same queue, which pulls the booking ratio towards "
                       "the number of fdatasyncs per booking. See the observations below.")
    out.append("")
    out.append("Every benchmark measures its own baseline in the same run: reading the whole file "
               "with read() from the page cache (after a warm-up read), or for bookings one small "
               "in-place write plus fdatasync on a probe file in the same directory (mean of 200 "
               "before, one after every 25th booking and 200 after the bookings). Ratio = mean time per operation / baseline. "
               "Reads, walks, decoding, filters and the pack run five times; the table shows the "
               "median.")
    out.append("")

    generation = []
    for label in SIZES:
        stamp = data_dir / f"journal-{label}.stamp"
        if stamp.exists():
            text = stamp.read_text().splitlines()
            info = dict(item.split("=", 1) for line in text[1:] for item in line.split())
            generation.append((label, text[0], info))
    if generation:
        out.append("## Generating the administrations")
        out.append("")
        out.append("| Journal | `kiwo demo` arguments | Generation time | Generated at |")
        out.append("|---|---|---:|---|")
        for label, want, info in generation:
            params = " ".join(p for p in want.split() if not p.startswith("kiwo-sha256"))
            params = params.replace("members=", "--members ").replace("bookings=", "--bookings ")
            out.append(f"| {label} | `{params}` | {info.get('seconds', '?')} s | "
                       f"{info.get('generated', '?')} |")
        out.append("")

    out.append("## Figures")
    out.append("")
    out.append("| Benchmark | Journal | Time per operation | Baseline | Baseline time | Ratio | Notes |")
    out.append("|---|---|---:|---|---:|---:|---|")
    for key in ORDER:
        what, baseline = DESCRIPTIONS[key]
        names = [n for n in runs if n == key or n.startswith(key + "/")]
        names.sort(key=lambda n: SIZES.index(n.split("/")[1]) if "/" in n and n.split("/")[1]
                   in SIZES else 0)
        for name in names:
            b = runs[name]
            size = name.split("/")[1] if "/" in name else "-"
            if key.startswith(("decode_", "filter_", "pack_", "print_")):
                size = "-"
            if "error" in b:
                out.append(f"| {what} | {size} | failed: {b['error']} | {baseline} | | | |")
                continue
            out.append(f"| {what} | {size} | {fmt_time(per_op_us(b))} | {baseline} | "
                       f"{fmt_time(b.get('baseline_us'))} | {b.get('x_baseline', 0):.2f}x | "
                       f"{notes_for(key, b)} |")
    out.append("")

    out.append("## Aims")
    out.append("")
    out.append("| Aim | Measured | Met |")
    out.append("|---|---|---|")
    for text, names, limit in AIMS:
        measured = []
        met = True
        for name in names:
            b = runs.get(name)
            if b is None or "error" in b:
                measured.append(f"{name}: not measured")
                met = False
                continue
            ratio = b["x_baseline"]
            measured.append(f"{name}: {ratio:.2f}x")
            met = met and ratio <= limit
        verdict = "yes" if met else "**no**"
        if busy and met and names[0].startswith("book_durable"):
            verdict += " in this run, on a congested disk; see the observations"
        out.append(f"| {text} | {'; '.join(measured)} | {verdict} |")
    out.append("")

    observations = Path(__file__).with_name("observations.md")
    if observations.exists():
        out.append("## Observations")
        out.append("")
        out.append(observations.read_text().strip())
        out.append("")
    print("\n".join(out))


if __name__ == "__main__":
    main()
