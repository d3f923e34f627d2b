#!/usr/bin/env python3
"""Bar graphs over thousands of years: nkbench draws a graph's first page over a period of far
more periods than the plot has pixels (by year from 0001/01/01 to 9999/12/31: 9,999 slots on a
plot about 1,300 pixels wide), on the synthetic data set of nkbench_gen (100,000 journal lines
over ten years). The category graphs have amounts in ten of those years only; the accounts'
composition has a balance, and so a bar, in every year after the first entry; the loan graph
draws its own slot lines.

Each graph is drawn RUNS times with a fresh per-user folder and a fresh copy of the file; the
"graph" phase nkbench prints (request, data and drawing) is taken, wall and processor time.
With --vs a second build (the one before a change) runs in turn with the first, and the two
pictures are compared byte for byte. With --callgrind each build draws each graph once more
under valgrind's callgrind, counting the instructions of the graph run alone.

  bench/longgraph.py [--build DIR] [--vs DIR] [--runs N] [--callgrind] [--graph NAME ...]
                     [--from yyyy/mm/dd] [--to yyyy/mm/dd]

Printed: per graph and build min/median/max of the graph phase in ms (wall, then processor),
the instruction count when asked, whether the pictures agree, and the load average.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

GRAPHS = ["カテゴリー(分類)推移グラフ", "カテゴリー(分類)構成比推移グラフ", "アカウント(口座)構成比推移グラフ",
          "ローン支払推移グラフ"]
PHASE = re.compile(r"^graph ([0-9.]+) ms cpu ([0-9.]+) ms$", re.M)
IR = re.compile(r"^summary: ([0-9]+)", re.M)


def run(build, data, graph, args, work, tag, callgrind=False):
    """One nkbench run in a home of its own; (wall ms, cpu ms, picture bytes or Ir)."""
    home = os.path.join(work, "home." + tag)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(os.path.join(home, "rt"), mode=0o700)
    target = os.path.join(home, "set.bts")
    shutil.copy(data, target)
    out = os.path.join(work, tag + ".png")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_RUNTIME_DIR=os.path.join(home, "rt"), QT_QPA_PLATFORM="offscreen")
    cmd = [os.path.join(build, "bench", "nkbench"), "open", target, "--graph", graph,
           "--from", args.date_from, "--to", args.date_to, "--out", out]
    counts = os.path.join(work, tag + ".callgrind")
    if callgrind:
        cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + counts,
               "--toggle-collect=nkgrf::RunGraphHeadless*"] + cmd
    done = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=3600)
    shutil.rmtree(home, ignore_errors=True)
    if done.returncode != 0:
        sys.exit("nkbench failed (%s): %s%s" % (graph, done.stdout, done.stderr))
    if callgrind:
        with open(counts) as f:
            ir = int(IR.search(f.read()).group(1))
        os.remove(counts)
        return None, None, ir
    m = PHASE.search(done.stdout)
    with open(out, "rb") as f:
        picture = f.read()
    return float(m.group(1)), float(m.group(2)), picture


def spread(values):
    return "%9.1f / %9.1f / %9.1f" % (min(values), statistics.median(values), max(values))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    p.add_argument("--build", default=os.path.join(here, "..", "build"))
    p.add_argument("--vs", help="a second build folder, run in turn with the first")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--callgrind", action="store_true")
    p.add_argument("--graph", action="append")
    p.add_argument("--from", dest="date_from", default="0001/01/01")
    p.add_argument("--to", dest="date_to", default="9999/12/31")
    args = p.parse_args()
    builds = [("new", os.path.abspath(args.build))] + ([("old", os.path.abspath(args.vs))] if args.vs else [])
    work = tempfile.mkdtemp(prefix="longgraph.")
    data = os.path.join(work, "set.bts")
    gen = subprocess.run([os.path.join(builds[-1][1], "bench", "nkbench_gen"), data], capture_output=True, text=True)
    if gen.returncode != 0:
        sys.exit("nkbench_gen failed: " + gen.stdout + gen.stderr)
    print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    print("%-36s %-4s %-34s %-34s" % ("graph", "side", "wall ms (min / median / max)", "cpu ms (min / median / max)"))
    for graph in args.graph or GRAPHS:
        times = {side: ([], []) for side, _ in builds}
        pictures = {}
        for r in range(args.runs):
            for side, build in builds:
                wall, cpu, picture = run(build, data, graph, args, work, side)
                times[side][0].append(wall)
                times[side][1].append(cpu)
                pictures[side] = picture
        for side, _ in builds:
            print("%-36s %-4s %s   %s" % (graph, side, spread(times[side][0]), spread(times[side][1])))
        if args.vs:
            same = pictures["new"] == pictures["old"]
            ratio = statistics.median(times["new"][1]) / statistics.median(times["old"][1])
            print("%-36s cpu new/old %.3f, pictures %s" % ("", ratio, "identical" if same else "DIFFER"))
        if args.callgrind:
            for side, build in builds:
                print("%-36s %-4s instructions %d" % (graph, side, run(build, data, graph, args, work, side, True)[2]))
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
