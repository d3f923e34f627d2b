#!/usr/bin/env python3
"""Growth of the report library's readers of outside files with the size of their input: each
fuzz target of a report window's reader (build-fuzz/fuzz/fuzz_repo_*, made by scripts/fuzz.sh)
runs on inputs of one, four and sixteen times a base size, in several shapes per reader (many
lines, one long line, and shapes that once made readers stumble: open quotes, runs of separators,
lead bytes without their trail byte, repeated sections and keys). A reader whose time grows
faster than its input is a fault: at sixteen times the input it takes about four times as long
as at four times (twice that is allowed for noise), a quadratic one sixteen times.

  bench/readerscaling.py [--fuzz-dir DIR] [--base N] [--runs N] [shape ...]

Printed: per shape the best of RUNS times in ms at each size (libFuzzer's own timing of one
execution, process start not counted), the ratio of the 16x to the 4x time, and the load
average. The exit status is 1 when a shape grows faster than allowed.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fuzz"))
import make_corpus  # noqa: E402  (the seed formats)


def u16(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


def request(keys, section, rows, count=None):
    body = "[REPORT]\r\n" + "".join("%s=%s\r\n" % kv for kv in keys) + "\r\n[%s]\r\n" % section
    body += "".join("%d=%s\r\n" % (i, r) for i, r in enumerate(rows, 1))
    body += "COUNT=%d\r\n" % (len(rows) if count is None else count)
    return u16(body)


def budget_lines():
    lines = [",".join("2024/%02d/01" % (m % 12 + 1) for m in range(16))]
    for r in range(4):
        lines.append(",".join(str(1000 * r + c) for c in range(18)))
        lines.append(",".join("-%d.5" % (500 * r + c) for c in range(17)))
    return lines


REGISTER = ['000000000012,2024/05/02,7A000001,1A000001,-820;-820,0;0,1;380,0300000;,;;0,3;"昼食, 定食",1;家族,,7,12',
            '000000000013,2024/05/03,1A000002,1A000001,0;0,0;0,0;380,0500000;2024/06/10,10001;3;1.5,,,,6,13']
INVEST = ["-10000010000,証券,,100,2500.5,250050,1200,100,251250,251250,2512.5,0,0,3000,300000,0,48750,0.194",
          "+20000011000,トヨタ,,100,2500.5"]
HELD = "\t".join([".210001", "トヨタ", "0", "0", "0", "0", "0", "300", "0", "315,000", "1,050", "0", "0", "1,180",
                  "354,000", "0", "39,000"])
PRICE_KEYS = [("InvestDate", "2024/03/31"), ("BRateIndex", "0"), ("BRateDateType", "6")]

# shape name -> (fuzz target, input of n units)
SHAPES = {
    "viewrows/lines": ("fuzz_repo_viewrows", lambda n: make_corpus.view_rows(7, 7, 39) + (
        "\r\n".join(",".join(str(c) for c in range(43)) for _ in range(n)) + "\r\n").encode("utf-16-le")),
    "viewrows/long-line": ("fuzz_repo_viewrows", lambda n: bytes([7, 7, 39]) + u16(",".join(["2024/03/01"] * (n * 40)))),
    "viewrows/quotes": ("fuzz_repo_viewrows", lambda n: bytes([7, 7, 39]) + u16('"' * (n * 40) + "\r\n")),
    "viewrows/bare-cr": ("fuzz_repo_viewrows", lambda n: bytes([7, 7, 39]) + u16("\r" * (n * 40))),
    "budrows/lines": ("fuzz_repo_budrows", lambda n: bytes([15]) + u16(
        "\r\n".join(budget_lines() + [",".join(str(c) for c in range(18))] * n) + "\r\n")),
    "budrows/long-line": ("fuzz_repo_budrows", lambda n: bytes([15]) + u16(
        ",".join(["2024/01/01"] * (n * 40)) + "\r\n" + "\r\n".join(budget_lines()[1:]) + "\r\n")),
    "budrows/tabs": ("fuzz_repo_budrows", lambda n: bytes([15]) + u16("\t" * (n * 40) + "\r\n")),
    "listrows/lines": ("fuzz_repo_listrows", lambda n: "\r\n".join(REGISTER * (n // 2) + [""]).encode("cp932")),
    "listrows/long-line": ("fuzz_repo_listrows", lambda n: (",".join(["1;2;3"] * (n * 40)) + "\r\n").encode("cp932")),
    "listrows/open-quote": ("fuzz_repo_listrows", lambda n: ('"' + "\r\n".join(["a,b;c"] * n)).encode("cp932")),
    "listrows/commas": ("fuzz_repo_listrows", lambda n: ("," * (n * 40)).encode("cp932")),
    "listrows/lead-bytes": ("fuzz_repo_listrows", lambda n: b"\x81" * (n * 80)),
    "statusrows/lines": ("fuzz_repo_statusrows", lambda n: u16("\r\n".join(INVEST * (n // 2)))),
    "statusrows/long-line": ("fuzz_repo_statusrows", lambda n: u16(",".join(["1,234"] * (n * 40)))),
    "statusrows/tabs": ("fuzz_repo_statusrows", lambda n: u16("\r\n".join(["1\t" * 40] * n))),
    "statusrows/quoted": ("fuzz_repo_statusrows", lambda n: u16("\r\n".join(['"a,""b"",c",' * 10] * n))),
    "investgraphs/rows": ("fuzz_repo_investgraphs", lambda n: request(
        [("InvType", "4"), ("PFolioOrder", "1")], "PFOLIO",
        ["%d,銘柄%d,1,%d,%d,0" % (k, k, k * 10 + 5, k * 11) for k in range(1, n + 1)])),
    "investgraphs/long-row": ("fuzz_repo_investgraphs", lambda n: request(
        [("InvType", "4")], "PFOLIO", [",".join(["1,000"] * (n * 40))])),
    "investgraphs/sections": ("fuzz_repo_investgraphs", lambda n: u16(
        "".join("[S%d]\r\nA=1\r\n" % k for k in range(n)) + "[PFOLIO]\r\n1=1,a,1,5,5,0\r\nCOUNT=1\r\n")),
    "investgraphs/same-section": ("fuzz_repo_investgraphs", lambda n: u16(
        "".join("[PFOLIO]\r\n%d=%d,a,1,5,5,0\r\n" % (k, k) for k in range(1, n + 1)) + "[PFOLIO]\r\nCOUNT=%d\r\n" % n)),
    "pricehistory/rows": ("fuzz_repo_pricehistory", lambda n: request(PRICE_KEYS, "BRATE", [HELD] * n)),
    "pricehistory/long-row": ("fuzz_repo_pricehistory", lambda n: request(
        PRICE_KEYS, "BRATE", ["\t".join(["1,180"] * (n * 40))])),
    "pricehistory/same-key": ("fuzz_repo_pricehistory", lambda n: u16(
        "[REPORT]\r\nInvestDate=2024/03/31\r\n[BRATE]\r\n" + "1=a\t1\r\n" * n + "COUNT=%d\r\n" % n)),
    "pricehistory/odd-keys": ("fuzz_repo_pricehistory", lambda n: u16(
        "[BRATE]\r\n" + "".join("%s=x\r\n" % ("0" * (k % 5) + str(k)) for k in range(1, n + 1)) +
        "COUNT=2000000000\r\n")),
}
SCALES = (1, 4, 16)


def run_ms(exe, path):
    out = subprocess.run([exe, "-rss_limit_mb=4096", "-timeout=600", path], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, errors="replace", check=False).stdout
    m = re.search(r"Executed .* in (\d+) ms", out)
    if not m:
        sys.exit("no timing from %s:\n%s" % (exe, out[-2000:]))
    return int(m.group(1))


def main():
    top = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--fuzz-dir", default=os.path.join(top, "build-fuzz", "fuzz"))
    ap.add_argument("--base", type=int, default=1000, help="units of the 1x input (lines, rows, or 40 fields)")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("shapes", nargs="*", help="shape names (default all): " + ", ".join(SHAPES))
    args = ap.parse_args()
    names = args.shapes or list(SHAPES)
    for name in names:
        if name not in SHAPES:
            sys.exit("unknown shape %s" % name)
        exe = os.path.join(args.fuzz_dir, SHAPES[name][0])
        if not os.access(exe, os.X_OK):
            sys.exit("%s is not built (scripts/fuzz.sh builds the fuzz targets)" % exe)
    print("load before: %s" % " ".join("%.2f" % x for x in os.getloadavg()))
    failed = []
    with tempfile.TemporaryDirectory(prefix="nkscale-") as tmp:
        for name in names:
            target, make = SHAPES[name]
            times = []
            for scale in SCALES:
                path = os.path.join(tmp, "input")
                with open(path, "wb") as f:
                    f.write(make(args.base * scale))
                times.append(min(run_ms(os.path.join(args.fuzz_dir, target), path) for _ in range(args.runs)))
            ratio = times[2] / max(times[1], 1)
            verdict = "ok" if ratio <= 8 else "GROWS FASTER THAN ITS INPUT"
            if ratio > 8:
                failed.append(name)
            print("%-28s %s  16x/4x %.1f  %s" % (name, "  ".join("%2dx %6d ms" % (s, t) for s, t in zip(SCALES, times)),
                                                 ratio, verdict))
    print("load after: %s" % " ".join("%.2f" % x for x in os.getloadavg()))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
