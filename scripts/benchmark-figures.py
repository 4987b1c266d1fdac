#!/usr/bin/env python3
"""Runs the benchmark programs and prints tests/benchmarks/FIGURES.md: each case's median time
beside its bare form's, their ratio and the machine's load while the case ran.

    python3 scripts/benchmark-figures.py > tests/benchmarks/FIGURES.md

Each case runs in a program run of its own, its repetitions one after the other; the load
average is read before and after. Options: --build DIR (default build), --repetitions N
(default 3), --only REGEX (the cases whose names it matches, for a quick look)."""

import argparse
import datetime
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

PROGRAMS = ["bench_site_map", "bench_main_paths", "bench_editors", "bench_network_editor",
            "bench_frame_decoding", "bench_channel_list", "bench_simulator"]

# Each case: what it measures, and the case that is its bare form at the same sizes (or None).
CASES = {
    "loadSite": ('"ncb.cnf" read and its records made', "bareReadAndParse"),
    "bareReadAndParse": ("the same file read and parsed by QJsonDocument", None),
    "saveSite": ('"ncb.cnf" written from the records', "bareSerializeAndWrite"),
    "bareSerializeAndWrite": ("a document made beforehand serialised and saved", None),
    "selectGroup": ("a click on an area beside the selected one, until the map repainted both", "repaintBareItem"),
    "selectFarGroup": ("a click on an area half the site's width and height from the selected one, until the map "
                       "repainted both", "repaintBareFarItems"),
    "dragKnee": ("one mouse move of a knee until the map repainted", "repaintBareItem"),
    "repaintBareItem": ("one plain item of the same scene moved and repainted", None),
    "repaintBareFarItems": ("a plain item over each of the two far areas moved, and both places repainted one "
                            "after the other", None),
    "linkSite": ("from the simulator's start to the site linked", "simulatorStartUp"),
    "simulatorStartUp": ('the simulator alone, from its start to its "init_done"', None),
    "residentOverEmptySite": ('a linked program\'s resident growth over the same site without areas, and '
                              'over the size of "ncb.cnf"', None),
    "downloadAllRecords": ("every power record downloaded for the table, the driver answering at once",
                           "bareDownloadRoundTrips"),
    "bareDownloadRoundTrips": ("the same round trips over the same pipe, each in a plain event loop", None),
    "bareDialogRoundTrips": ("the same round trips, each in a plain modal dialog over the window (every "
                             "activation of a window looks through all widgets)", None),
    "openPowerTable": ("the power table built, filled, shown and painted", "openBareTable"),
    "openBareTable": ("a plain table of the same texts shown and painted", None),
    "closePowerTable": ("the shown power table closed and deleted", "closeBareTable"),
    "closeBareTable": ("the shown plain table closed and deleted", None),
    "disconnectSite": ("the link stopped: buttons, areas (second argument 1) and units gone", "bareDisconnect"),
    "reconnectSite": ("stopped and linked again from the same events", "bareReconnect"),
    "bareDisconnect": ("as many plain buttons (and polygons with plain labels) deleted", None),
    "bareReconnect": ("as many plain buttons (and polygons with plain labels) deleted and made", None),
    "connectedToMapPainted": ('from "init_done" ("Connected to") to the map painted with its areas; '
                              'areas_built_ms the part until they were built', "bareMapFirstPaint"),
    "bareMapFirstPaint": ("the same polygons with plain labels made in a plain scene and painted", None),
    "graphDragStep": ("one drag step in the scenario graph until painted", "bareSegmentGraph"),
    "graphDoubleClick": ("a double-click that adds or removes a point, until painted", "bareSegmentGraph"),
    "bareSegmentGraph": ("a graph of one rectangle item per segment, one of them changed", None),
    "monitorFlood": ("200 traffic lines shown by the monitor window", "bareMonitorFlood"),
    "bareMonitorFlood": ("a plain text view appending the lines it keeps", None),
    "monitorAnswerUnderFlood": ("the longest waits of a posted event and a 1 ms timer under a flooding "
                                "driver, monitor open", "bareAnswerUnderFlood"),
    "bareAnswerUnderFlood": ("the same with a plain window and no monitor", None),
    "mergedScenarioList": ("the merged scenario list titled and shown", "bareTitleList"),
    "mergedOneByOne": ("the same list made by inserting one by one (the former way)", "bareTitleList"),
    "bareTitleList": ("as many titles sorted into a string list view", None),
    "importScenarioFile": ("a scenario file imported into a group and shown", "bareImport"),
    "importOneByOne": ("the same import inserting one by one (the former way)", "bareImport"),
    "bareImport": ("the same file parsed and its titles sorted into a list view", None),
    "editorStart": ("the network editor from start to painted window", "bareStart"),
    "bareStart": ("the same file parsed into a plain tree, painted", None),
    "pasteCutPort": ("a port of 250 devices cut and pasted onto an empty port", "barePaste"),
    "barePaste": ("the same rows made anew in a plain tree", None),
    "linkDecoding": ("the link's decoding of 1000 reply frames", "bareJsonParse"),
    "linkDecodingWithLogLines": ("the same with the traffic monitor's log lines", "bareJsonParse"),
    "bareJsonParse": ("the same frames parsed by QJsonDocument", None),
    "fullChannelList": ("the longest channel list until every button is made", None),
    "changeRoundTrip": ("a setMaxBr to the simulator of that many controllers until its answer; peak_mb the "
                        "simulator's peak resident memory", "bareWholeStateWrite"),
    "stormRequestAnswer": ("a setMaxBr sent when every controller's scenario switches in the same minute, until "
                           "its answer; storm_ms until every switch was told", "bareWholeStateWrite"),
    "stormQuit": ('"quit" sent when every controller switches, until the simulator ended', "bareWholeStateWrite"),
    "bareWholeStateWrite": ("the simulator's state of that size written whole once", None),
}

# Counters that repeat the time in other units.
RATE_COUNTERS = {"items_per_second", "bytes_per_second"}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def case_names(program):
    listing = subprocess.run([program, "--benchmark_list_tests=true"], capture_output=True, text=True,
                             check=True)
    return [line for line in listing.stdout.splitlines() if line]


def run_case(program, name, repetitions):
    """The case's summary run (its median) and the load before and after."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        before = load_average()
        run = subprocess.run([program, "--benchmark_filter=^" + re.escape(name) + "$",
                              "--benchmark_repetitions=%d" % repetitions,
                              "--benchmark_report_aggregates_only=true",
                              "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        after = load_average()
        try:
            with open(out.name) as f:
                runs = json.load(f)["benchmarks"]
        except (OSError, ValueError, KeyError):
            runs = []
    # A single repetition has no aggregates.
    summary = [r for r in runs if r.get("aggregate_name") == "median"] or runs
    if run.returncode != 0 or not summary or summary[0].get("error_occurred"):
        error = summary[0].get("error_message") if summary else (run.stderr.strip().splitlines() or [""])[-1]
        return {"error": error or "exit code %d" % run.returncode, "load": (before, after)}
    result = summary[0]
    return {"ms": result["real_time"] * TO_MS[result["time_unit"]],
            "counters": {k: v for k, v in result.items() if k not in RATE_COUNTERS and is_counter(k, v)},
            "load": (before, after)}


STANDARD_FIELDS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
                   "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
                   "time_unit", "aggregate_name", "aggregate_unit", "error_occurred", "error_message",
                   "label", "big_o", "rms"}


def is_counter(key, value):
    return key not in STANDARD_FIELDS and isinstance(value, (int, float))


def function_of(name):
    return name.split("/")[0]


def arguments_of(name):
    return [part for part in name.split("/")[1:] if part.isdigit()]


def bare_name(name, names):
    """The bare form's case at the same arguments, or None."""
    bare = CASES.get(function_of(name), ("", None))[1]
    if bare is None:
        return None
    for other in names:
        if function_of(other) == bare and arguments_of(other) == arguments_of(name):
            return other
    return None


def shown_time(ms):
    if ms >= 1000:
        return "%.3g s" % (ms / 1000)
    if ms >= 0.1:
        return "%.3g ms" % ms
    return "%.3g µs" % (ms * 1000)


def shown_number(value):
    return "%.0f" % value if abs(value) >= 1000 or value == int(value) else "%.3g" % value


def shown_case(name):
    # The settings of a case (iterations, minimum time) are no part of what it measures.
    return "/".join(part for part in name.split("/") if ":" not in part and part != "manual_time")


def table(program, names, results):
    lines = ["## %s" % os.path.basename(program), "",
             "| Case | What | Time | Bare form | Bare time | Ratio | Counters | Load |",
             "|---|---|---|---|---|---|---|---|"]
    described = set()
    for name in names:
        result = results[name]
        # What a case measures is said at its first size.
        what = "" if function_of(name) in described else CASES.get(function_of(name), ("", None))[0]
        described.add(function_of(name))
        load = "%.1f–%.1f" % result["load"]
        if "error" in result:
            lines.append("| %s | %s | failed: %s | | | | | %s |" % (shown_case(name), what, result["error"], load))
            continue
        bare = bare_name(name, names)
        bare_result = results.get(bare) if bare else None
        bare_time = ratio = ""
        if bare_result and "ms" in bare_result:
            bare_time = shown_time(bare_result["ms"])
            ratio = "%.2g" % (result["ms"] / bare_result["ms"])
        counters = ", ".join("%s %s" % (key, shown_number(value)) for key, value in sorted(result["counters"].items()))
        lines.append("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
            shown_case(name), what, shown_time(result["ms"]), shown_case(bare) if bare else "", bare_time, ratio,
            counters, load))
    return lines


def machine():
    with open("/proc/cpuinfo") as f:
        models = [line.split(":", 1)[1].strip() for line in f if line.startswith("model name")]
    with open("/proc/meminfo") as f:
        memory_kb = int(next(line for line in f if line.startswith("MemTotal")).split()[1])
    return "%s, %d cores, %.0f GB" % (models[0] if models else "unknown CPU", os.cpu_count(), memory_kb / 2**20)


def build_type(build):
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def commit():
    run = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True)
    return run.stdout.strip() or "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--only", default="")
    options = parser.parse_args()
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    os.environ["QT_QPA_PLATFORM"] = "offscreen"
    started = time.monotonic()
    load_at_start = load_average()
    sections = []
    for program in PROGRAMS:
        path = os.path.join(options.build, "tests", program)
        names = [n for n in case_names(path) if re.search(options.only, n)]
        results = {}
        for name in names:
            print("%s %s" % (program, name), file=sys.stderr, flush=True)
            results[name] = run_case(path, name, options.repetitions)
        if names:
            sections += table(path, names, results) + [""]
    minutes = (time.monotonic() - started) / 60
    arguments = shlex.join(sys.argv[1:])
    print("# Benchmark figures")
    print()
    print("Made by `python3 scripts/benchmark-figures.py%s > tests/benchmarks/FIGURES.md` on %s, commit %s, in "
          "%.1f minutes." % (" " + arguments if arguments else "", datetime.date.today().isoformat(), commit(),
                             minutes))
    print("Machine: %s; build %s, offscreen; load average %.1f at the start." % (machine(), build_type(options.build),
                                                                          load_at_start))
    print()
    print("Time is the median wall-clock time of one iteration over %d repetition(s) of the case (with one, "
          "that run's); the bare form is the plain Qt (or plain library) form of the same work at the same "
          "size, and the ratio the case's time over its bare form's. Load is the 1-minute load average "
          "before and after the case ran: under load a time can differ by a factor of two between runs, "
          "the ratios far less. Counters are the case's own (the heap or resident size its work holds, "
          "the rows or points it had, the longest waits)." % options.repetitions)
    print()
    print("\n".join(sections).rstrip())


if __name__ == "__main__":
    main()
