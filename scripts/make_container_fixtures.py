#!/usr/bin/env python3
"""Writes the packed data-set fixtures of tests/fixtures/container with Python's own zlib and
struct, independently of the program's packer.

Format: one zlib stream over Total:int32, Count:int32, then per entry NameLength:int32,
FileSize:int32, Name (upper-case ANSI bytes), Contents; all little-endian.

Run from the repository root: python3 scripts/make_container_fixtures.py
"""
import os
import struct
import zlib

OUT = os.path.join("tests", "fixtures", "container")

SAVE_SET = ["NOKARU.BTF", "ACTUAL.BTF", "BUDGET.BTF", "NOTES.BTF", "LOAN.BTF", "TRADE.BTF",
            "MRATE.BTF", "BRATE.BTF", "DIARY.BTF", "VIEWER.BTF"]
DISK = {"NOKARU.BTF": "Nokaru.BTF", "ACTUAL.BTF": "Actual.BTF", "BUDGET.BTF": "Budget.BTF",
        "NOTES.BTF": "Notes.BTF", "LOAN.BTF": "Loan.BTF", "TRADE.BTF": "Trade.BTF",
        "MRATE.BTF": "MRate.BTF", "BRATE.BTF": "BRate.BTF", "DIARY.BTF": "Diary.BTF",
        "VIEWER.BTF": "Viewer.BTF"}


def noise(seed, n):
    """Deterministic bytes that deflate cannot shrink much (a 32-bit LCG)."""
    out = bytearray()
    x = seed
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(x >> 24)
    return bytes(out)


def contents():
    files = {}
    files["NOKARU.BTF"] = ("\ufeff[SYSTEM]\r\nDataVersion=Ver. 6.2\r\nUserName=家計\r\n").encode("utf-16-le")
    # Larger than one 16384-byte piece, so the copy loop crosses piece boundaries.
    files["ACTUAL.BTF"] = noise(1, 20000)
    files["BUDGET.BTF"] = b""  # an empty table file
    for i, name in enumerate(SAVE_SET[3:], start=3):
        files[name] = noise(i, 50 + 37 * i)
    return files


def entry(name, data, name_length=None, file_size=None):
    raw = name.encode("cp932")
    nl = len(raw) if name_length is None else name_length
    fs = len(data) if file_size is None else file_size
    return struct.pack("<ii", nl, fs) + raw + data


def stream(entries, count=None, total=None):
    body = b"".join(entries)
    if total is None:
        total = len(body)
    if count is None:
        count = len(entries)
    return struct.pack("<ii", total, count) + body


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(os.path.join(OUT, "src"), exist_ok=True)
    files = contents()
    for name in SAVE_SET:
        write(os.path.join("src", DISK[name]), files[name])
    # What the packer must produce, before compression.
    write("saveset.raw", stream([entry(n, files[n]) for n in SAVE_SET]))
    write("saveset.bts", zlib.compress(stream([entry(n, files[n]) for n in SAVE_SET])))
    write("backupset.btk", zlib.compress(stream([entry(n, files[n]) for n in SAVE_SET[:-1]])))
    # The same file as a streaming packer writes it when a backup shares its blocks: a full
    # flush after the head and after every entry.
    z = zlib.compressobj(6)
    entries = [entry(n, files[n]) for n in SAVE_SET]
    parts = [struct.pack("<ii", len(b"".join(entries)), len(entries))] + entries
    write("flushed.bts", b"".join(z.compress(p) + z.flush(zlib.Z_FULL_FLUSH) for p in parts) + z.flush())
    # Total is only for the progress display; a wrong one changes nothing.
    write("total_low.bts", zlib.compress(stream([entry(n, files[n]) for n in SAVE_SET], total=1)))
    write("total_high.bts", zlib.compress(stream([entry(n, files[n]) for n in SAVE_SET], total=0x7FFFFFFF)))
    # A small file for the truncation and corruption sweeps.
    small = [entry("NOKARU.BTF", b"[SYSTEM]\r\nDataVersion=Ver. 6.2\r\n"),
             entry("ACTUAL.BTF", noise(7, 90)), entry("BUDGET.BTF", b"")]
    write("small.bts", zlib.compress(stream(small)))
    write("header_only.bts", zlib.compress(stream([])))
    # Damaged or hostile files; the first entry is sound each time, so a reader that gives up
    # late has something to clean away.
    first = entry("NOKARU.BTF", b"[SYSTEM]\r\n")
    write("hostile_parent.bts", zlib.compress(stream([first, entry("../EVIL.BTF", b"x")])))
    write("hostile_absolute.bts", zlib.compress(stream([first, entry("/tmp/EVIL.BTF", b"x")])))
    write("hostile_backslash.bts", zlib.compress(stream([first, entry("..\\EVIL.BTF", b"x")])))
    write("hostile_drive.bts", zlib.compress(stream([first, entry("C:EVIL.BTF", b"x")])))
    write("hostile_nul.bts", zlib.compress(stream([first, entry("EVIL\0.BTF", b"x")])))
    write("hostile_dot.bts", zlib.compress(stream([first, entry(".", b"x")])))
    write("long_name.bts", zlib.compress(stream([first, entry("A" * 300, b"x")])))
    write("zero_name.bts", zlib.compress(stream([first, struct.pack("<ii", 0, 1) + b"x"])))
    write("negative_size.bts", zlib.compress(stream([first, entry("ACTUAL.BTF", b"", file_size=-1)])))
    write("short_contents.bts", zlib.compress(stream([first, entry("ACTUAL.BTF", b"y" * 50, file_size=100)])))
    write("huge_size.bts", zlib.compress(stream([first, entry("ACTUAL.BTF", b"y" * 10, file_size=0x7FFFFFFF)])))
    write("count_too_high.bts", zlib.compress(stream([first, entry("ACTUAL.BTF", b"z")], count=3)))
    write("count_too_low.bts", zlib.compress(stream([first, entry("ACTUAL.BTF", b"z")], count=1)))
    write("partial_header.bts", zlib.compress(stream([first]) + b"\x05\x00\x00"))
    write("trailing_bytes.bts", zlib.compress(stream([first])) + b"\x00\x00")
    write("raw_deflate.bts", zlib.compress(stream([first]))[2:-4])
    write("not_packed.bts", b"[SYSTEM]\r\nDataVersion=Ver. 6.2\r\n")
    write("empty.bts", b"")


if __name__ == "__main__":
    main()
