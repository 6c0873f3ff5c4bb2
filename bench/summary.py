#!/usr/bin/env python3
"""Prints Google Benchmark results (JSON, --benchmark_out_format=json) as one table: each benchmark's
time, its peer's, their ratio and the target from bench/peers.tsv, with whether the target is met.

usage: summary.py RESULTS.json PEERS.tsv
"""
import json
import re
import sys

NS_PER = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


# Parts of a run name that say how it was run, not what it measures.
RUN_SETTINGS = re.compile(r"/(iterations|min_time|repetitions|repeats|real_time|process_time|threads):[^/]*")


def run_name(run):
    return RUN_SETTINGS.sub("", run.get("run_name", run["name"]))


def read_results(path):
    """Times by full name (BM_OpenDialog/ShopDialogCoins/cold) and, for the first run of each, by the
    benchmark's own name (BM_OpenDialog)."""
    times = {}
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("error_occurred"):
            continue
        name = run_name(run)
        ns = run["real_time"] * NS_PER[run.get("time_unit", "ns")]
        times[name] = ns
        times.setdefault(name.split("/")[0], ns)
    return times


def expand(rows, times):
    """Rows whose benchmark has a "*" stand for every run it matches; a "*" in the peer is the same part."""
    out = []
    for name, peer, target in rows:
        if "*" not in name:
            out.append((name, peer, target))
            continue
        pattern = re.compile("^" + re.escape(name).replace(r"\*", "(.+?)") + "$")
        for run in sorted(times):
            m = pattern.match(run)
            if m:
                out.append((run, peer.replace("*", m.group(1)), target))
    return out


def read_peers(path):
    rows = []
    for line in open(path, encoding="utf-8"):
        if not line.strip() or line.startswith("#"):
            continue
        name, peer, target = (line.rstrip("\n").split("\t") + ["-", "-"])[:3]
        rows.append((name, peer, target))
    return rows


def show(ns):
    for unit in ("s", "ms", "us"):
        if ns >= NS_PER[unit]:
            return f"{ns / NS_PER[unit]:.3g} {unit}"
    return f"{ns:.3g} ns"


def verdict(target, ns, ratio):
    m = re.fullmatch(r"<=\s*([0-9.]+)\s*(ns|us|ms|s)", target)
    if m:
        return "met" if ns <= float(m.group(1)) * NS_PER[m.group(2)] else "MISSED"
    m = re.fullmatch(r"ratio(<=|>=)\s*([0-9.]+)", target)
    if m and ratio is not None:
        bound = float(m.group(2))
        return "met" if (ratio <= bound if m.group(1) == "<=" else ratio >= bound) else "MISSED"
    return ""


def main():
    times = read_results(sys.argv[1])
    peers = expand(read_peers(sys.argv[2]), times)
    listed = {name for name, _, _ in peers} | {peer for _, peer, _ in peers}
    table = [("benchmark", "figure", "peer", "peer figure", "ratio", "target", "verdict")]
    for name, peer, target in peers:
        if name not in times:
            continue
        ns = times[name]
        ratio = ns / times[peer] if peer in times and times[peer] > 0 else None
        table.append((name, show(ns), peer if peer != "-" else "", show(times[peer]) if peer in times else ("not run" if peer != "-" else ""),
                      f"{ratio:.2f}x" if ratio is not None else "", target if target != "-" else "",
                      verdict(target, ns, ratio)))
    def unlisted(n):
        # A run of a listed benchmark, or a benchmark's own name standing for its first run, is covered.
        if n in listed or n.split("/")[0] in listed:
            return False
        return "/" in n or not any(k.startswith(n + "/") for k in times)

    for name in sorted(filter(unlisted, times)):
        table.append((name, show(times[name]), "no peer listed", "", "", "", ""))
    widths = [max(len(row[i]) for row in table) for i in range(len(table[0]))]
    print()
    for i, row in enumerate(table):
        print("  ".join(cell.ljust(w) for cell, w in zip(row, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    return 0


if __name__ == "__main__":
    sys.exit(main())
