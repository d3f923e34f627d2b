#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: small valid files of each reader's format.

    make_corpus.py <corpus folder>

Every seed is made here from the format's description, so the seeds do not depend on the code
they exercise. Files already present (regression inputs kept from findings) are left alone.
"""
import os
import struct
import sys
import zlib


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(data)


# ---- packed data-set file: one zlib stream of Total, Count, then (NameLength, FileSize, Name, Contents)
def packed(entries):
    body = b"".join(struct.pack("<ii", len(n), len(c)) + n + c for n, c in entries)
    total = sum(8 + len(n) + len(c) for n, c in entries)
    return zlib.compress(struct.pack("<ii", total, len(entries)) + body)


def unpack_seeds(folder):
    write(folder, "empty_set", packed([]))
    write(folder, "one_file", packed([(b"ACTUAL.BTF", b"\x10\x00\x00\x00" * 8)]))
    write(folder, "two_files", packed([(b"ACTUAL.BTF", b"abc" * 20), (b"NOTES.BTF", b"")]))
    write(folder, "save_set", packed([(n.encode(), (n * 3).encode()) for n in
                                       ["NOKARU.BTF", "ACTUAL.BTF", "BUDGET.BTF", "NOTES.BTF", "VIEWER.BTF"]]))
    write(folder, "other_name", packed([(b"SETTING.INI", b"[A]\r\nB=1\r\n")]))
    # Tables as the open checks and rebuilds them: the data file only (index files are not
    # packed), with the record sizes and key layouts of the data set's tables.
    journal = [b"2024/01/050001000000010000\x001A000001", b"2024/01/040001000000020000\x001A000002",
               b"2024/02/010001000000030000\x001A000001"]
    actual = data_file(96, [(0, 14), (14, 12)], journal, deleted={1})
    rates = data_file(24, [(0, 12)], [b"01" + b"2024/01/01", b"01" + b"2024/02/01"])
    viewer = data_file(32, [(0, 19)], [b"1A0000012024/01/01D", b"1A0000012024/02/01M"])
    settings = b"[SYSTEM]\r\nDataVersion=Ver. 6.2\r\n"
    write(folder, "tables", packed([(b"NOKARU.BTF", settings), (b"ACTUAL.BTF", actual), (b"MRATE.BTF", rates),
                                    (b"VIEWER.BTF", viewer), (b"BUDGET.BTF", data_file(48, [(0, 11), (11, 8)], []))]))
    # Data sets that lack tables: the open creates them after reading the lists.
    write(folder, "tables_missing_budget", packed([(b"NOKARU.BTF", settings), (b"ACTUAL.BTF", actual),
                                                   (b"MRATE.BTF", rates), (b"VIEWER.BTF", viewer)]))
    write(folder, "settings_only", packed([(b"NOKARU.BTF", settings)]))
    write(folder, "tables_short_records", packed([(b"ACTUAL.BTF", struct.pack("<i", 95) + actual[4:])]))
    write(folder, "tables_odd_layout", packed([(b"ACTUAL.BTF", actual[:8] + struct.pack("<i", 10) + actual[12:])]))


# ---- table: data file of 228 header bytes and slots, index files of 256-byte nodes
SEP = b"--BTIDX--"


def half(keylen):
    return (233 // (keylen + 4)) // 2 - 1


def table(recsize, keys, records, deleted=()):
    """keys: [(pos, len)]; records: list of bytes; one leaf per index when it fits, else a root
    over leaves."""
    slots = b""
    for i, r in enumerate(records):
        r = r.ljust(recsize, b"\0")[:recsize]
        slots += r + (b"\xff" if i in deleted else b"\x00")
    live = [i for i in range(len(records)) if i not in deleted]
    infos = []
    index_files = []
    for pos, ln in keys:
        entries = sorted(((records[i].ljust(recsize, b"\0")[pos:pos + ln], i) for i in live),
                         key=lambda e: (e[0].split(b"\0")[0], e[1]))
        cap = 2 * half(ln) - 1
        nodes = []
        leaves = [entries[k:k + cap] for k in range(0, len(entries), cap)] if entries else []
        if len(leaves) > 1 and len(leaves[-1]) < half(ln):  # keep every leaf at least half full
            leaves[-2:] = [leaves[-2] + leaves[-1]][:1]
            if len(leaves[-1]) > cap:
                both = leaves[-1]
                leaves[-1:] = [both[:len(both) // 2], both[len(both) // 2:]]
        first = 1 if len(leaves) > 1 else 0
        def leaf(es, parent, prior, nxt):
            b = b"2\0\0\0" + struct.pack("<iiii", parent, nxt, prior, len(es))
            b += b"".join(struct.pack("<i", s) + k.ljust(ln, b"\0") for k, s in es)
            return b.ljust(256, b"\0")
        if len(leaves) <= 1:
            if leaves:
                nodes.append(leaf(leaves[0], -1, -1, -1))
            root = 0 if leaves else -1
            infos.append((pos, ln, root, root, root, half(ln)))
        else:
            n = len(leaves)
            inner = b"1\0\0\0" + struct.pack("<iiii", -1, 0, 0, n - 1)
            for j in range(n):
                inner += struct.pack("<i", j + 1)
                if j < n - 1:
                    inner += leaves[j][-1][0].ljust(ln, b"\0")
            nodes.append(inner.ljust(256, b"\0"))
            for j, es in enumerate(leaves):
                nodes.append(leaf(es, 0, j if j > 0 else -1, j + 2 if j < n - 1 else -1))
            infos.append((pos, ln, 0, 1, n, half(ln)))
        index_files.append(b"".join(nodes))
    header = struct.pack("<iii", recsize, len(live), len(keys))
    for i in range(9):
        header += struct.pack("<iiiiii", *infos[i]) if i < len(infos) else b"\0" * 24
    return SEP.join([header + slots] + index_files)


def data_file(recsize, keys, records, deleted=()):
    return table(recsize, keys, records, deleted).split(SEP)[0]


def btree_seeds(folder):
    write(folder, "empty_no_index", table(16, [], []))
    write(folder, "empty_one_index", table(16, [(0, 8)], []))
    recs = [b"%08d-rec" % ((i * 7919) % 100) for i in range(10)]
    write(folder, "one_leaf", table(16, [(0, 8)], recs, deleted={3}))
    write(folder, "two_indexes", table(24, [(0, 8), (4, 12)], recs))
    many = [b"K%03d" % ((i * 37) % 60) for i in range(60)]
    write(folder, "inner_root", table(12, [(0, 4)], many))
    write(folder, "equal_keys", table(8, [(0, 2)], [b"AA%d" % i for i in range(30)]))


# ---- text files in every encoding the reader knows
def textfile_seeds(folder):
    jp = "家計簿,１２３\r\n残高\u301c予算\r\n"
    write(folder, "cp932", ("ascii line\r\n" + jp).encode("cp932"))
    write(folder, "cp932_bare_ends", "一\n二\r三\r\n四".encode("cp932"))
    write(folder, "utf8_bom", b"\xef\xbb\xbf" + (jp + "😀 end").encode("utf-8"))
    write(folder, "utf16le_bom", b"\xff\xfe" + (jp + "😀\r\nlast").encode("utf-16-le"))
    write(folder, "utf16be_bom", b"\xfe\xff" + (jp + "x\ry\nz").encode("utf-16-be"))
    write(folder, "empty_lines", b"\r\n\r\n\r\n")


# ---- settings files
def ini_seeds(folder):
    text = ("; comment\r\n[Main]\r\nName = 家計\r\nCount=$1F\r\nFlag=1\r\nno equals line\r\n\r\n"
            "[List]\r\nCOUNT=3\r\n1=a,\"b c\",d\r\n2=\r\n3=x\r\n\r\n[main]\r\nName=second\r\n")
    write(folder, "cp932", text.encode("cp932"))
    write(folder, "utf16le", b"\xff\xfe" + text.encode("utf-16-le"))
    write(folder, "utf8", b"\xef\xbb\xbf" + text.encode("utf-8"))
    write(folder, "bare_ends", b"[A]\nk=v\rj=w\n[B]\r\nCOUNT=2000000000\r\n1=one\r\n")


# ---- strings read as UTF-16LE code units
def utf16(folder, items):
    for name, text in items:
        write(folder, name, text.encode("utf-16-le"))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    unpack_seeds(os.path.join(root, "fuzz_unpack"))
    btree_seeds(os.path.join(root, "fuzz_btree"))
    textfile_seeds(os.path.join(root, "fuzz_textfile"))
    ini_seeds(os.path.join(root, "fuzz_ini"))
    utf16(os.path.join(root, "fuzz_commatext"), [
        ("plain", "a,b,c"), ("quoted", '"a b","say ""hi""",,x'), ("blanks", "  a b , c,"),
        ("empty_item", '""'), ("fullwidth", "あ\u3000い,う"), ("open_quote", '"never closed')])
    utf16(os.path.join(root, "fuzz_parsedate"), [
        ("ymd", "2024/02/29"), ("digits", "20240229"), ("era", "R06/05/03"), ("short", "5/3"),
        ("dots", "99.12.31"), ("heisei_digits", "310430"), ("month", "2024-11"), ("fullwidth", "２０２４／１／２")])
    utf16(os.path.join(root, "fuzz_parsenumber"), [
        ("int", "-2147483648"), ("commas", "1,234,567"), ("float", "\\1,234.5E-3"),
        ("quoted", '"12.50"'), ("exponent", "1E4000"), ("fullwidth", "１２３"),
        # Amounts and rates at the edges of what is kept: a card amount whose double overflows
        # an amount, a value beyond a double, more whole digits than are read back.
        ("card_amount", "920,000,000,000,000"), ("amount_sum", "1840000000000000"),
        ("beyond_double", "1e309"), ("twenty_digits", "12345678901234567890")])


if __name__ == "__main__":
    main()
