#!/usr/bin/env python3
"""Start to painted money viewer: NK6 started with a data-set file, as the launcher starts it, on
the synthetic data set of nkbench_gen (100,000 journal lines over ten years), timed from the
process start to the first paint of the money viewer (NK6 prints it when NK_START_TO_PAINT holds
the start time; see shell/StartToPaint.h).

Three cases, each run RUNS times with a fresh per-user folder and a fresh copy of the file:
  saved          the data set as the save sequence writes it
  without-viewer the same set packed without its viewer table (the open rebuilds it)
  earlier-month  the saved set whose last access lies in an earlier month (the first open in a
                 new month makes the monthly backup and the viewer table for the new month)
Printed: per case min/median/max in ms and the load average before and after.

  bench/starttopaint.py [--build DIR] [--runs N] [--lines N]

The windows are drawn on Qt's offscreen platform, which paints them as a screen would.
"""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib


def fail(text):
    print("starttopaint: " + text, file=sys.stderr)
    sys.exit(1)


def rewrite_access_date(src, dst, date):
    """Copies a packed data-set file with [SYSTEM] AccessDate of its settings file set to date.
    The file is one zlib stream: Total, Count, then per entry NameLength, FileSize, Name, Contents."""
    raw = zlib.decompress(open(src, "rb").read())
    total, count = struct.unpack_from("<ii", raw, 0)
    at, entries = 8, []
    for _ in range(count):
        name_len, size = struct.unpack_from("<ii", raw, at)
        name = raw[at + 8:at + 8 + name_len]
        data = raw[at + 8 + name_len:at + 8 + name_len + size]
        at += 8 + name_len + size
        if name.upper() == b"NOKARU.BTF":
            utf16 = data.startswith(b"\xff\xfe")
            text = data[2:].decode("utf-16-le") if utf16 else data.decode("cp932")
            lines = text.split("\r\n")
            system = next(i for i, l in enumerate(lines) if l.strip().upper() == "[SYSTEM]")
            found = False
            for i in range(system + 1, len(lines)):
                if lines[i].startswith("["):
                    break
                if lines[i].upper().startswith("ACCESSDATE="):
                    lines[i] = "AccessDate=" + date
                    found = True
            if not found:
                lines.insert(system + 1, "AccessDate=" + date)
            text = "\r\n".join(lines)
            data = b"\xff\xfe" + text.encode("utf-16-le") if utf16 else text.encode("cp932")
        entries.append(struct.pack("<ii", len(name), len(data)) + name + data)
    body = b"".join(entries)
    with open(dst, "wb") as f:
        f.write(zlib.compress(struct.pack("<ii", len(body), len(entries)) + body, 6))


def one_run(nk6, program_dir, data_file, work):
    """Starts NK6 on a fresh copy of data_file; returns the start-to-paint time in ms."""
    shutil.rmtree(work, ignore_errors=True)
    for sub in ("config", "user", "runtime"):
        os.makedirs(os.path.join(work, sub))
    os.chmod(os.path.join(work, "runtime"), 0o700)
    copy = os.path.join(work, "user", os.path.basename(data_file))
    shutil.copyfile(data_file, copy)
    env = dict(os.environ)
    env.update({"NK_ROOT_PATH": program_dir, "NK_USER_PATH": os.path.join(work, "user"),
                "XDG_CONFIG_HOME": os.path.join(work, "config"), "XDG_RUNTIME_DIR": os.path.join(work, "runtime"),
                "NK_NO_MODAL": "1", "QT_QPA_PLATFORM": "offscreen"})
    env["NK_START_TO_PAINT"] = str(time.time_ns())
    done = subprocess.run([nk6, "/ORVIK", copy], env=env, capture_output=True, text=True, timeout=120)
    for line in done.stderr.splitlines():
        if line.startswith("start-to-paint "):
            return float(line.split()[1])
    fail("NK6 painted no money viewer (exit %d):\n%s" % (done.returncode, done.stderr[-2000:]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--build", default=os.path.join(top, "build"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--lines", type=int, default=100000)
    args = parser.parse_args()
    program_dir = os.path.join(args.build, "bin")
    nk6 = os.path.join(program_dir, "NK6")
    gen = os.path.join(args.build, "bench", "nkbench_gen")
    for path in (nk6, gen):
        if not os.access(path, os.X_OK):
            fail("build it first: " + path)

    with tempfile.TemporaryDirectory(prefix="starttopaint-") as tmp:
        saved = os.path.join(tmp, "saved.bts")
        bare = os.path.join(tmp, "without-viewer.bts")
        for out, extra in ((saved, []), (bare, ["--without-viewer"])):
            made = subprocess.run([gen, out, "--lines", str(args.lines)] + extra, capture_output=True, text=True)
            if made.returncode != 0:
                fail("nkbench_gen failed:\n" + made.stderr)
        earlier = os.path.join(tmp, "earlier-month.bts")
        rewrite_access_date(saved, earlier, "2020/01/15")

        load_before = os.getloadavg()
        print("start to painted money viewer, %d runs each, %d lines" % (args.runs, args.lines))
        for case, file in (("saved", saved), ("without-viewer", bare), ("earlier-month", earlier)):
            one_run(nk6, program_dir, file, os.path.join(tmp, "work"))  # warm-up, not counted
            times = [one_run(nk6, program_dir, file, os.path.join(tmp, "work")) for _ in range(args.runs)]
            print("%-15s min %7.1f  median %7.1f  max %7.1f ms" %
                  (case, min(times), statistics.median(times), max(times)))
        load_after = os.getloadavg()
        print("load average %.2f %.2f %.2f before, %.2f %.2f %.2f after" % (load_before + load_after))


if __name__ == "__main__":
    main()
