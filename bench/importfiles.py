#!/usr/bin/env python3
"""Import files of any size for nkbench --import, made afresh (never kept as data).

  importfiles.py KIND MB OUT [--bad N] [--long M] [--year YYYY] [--all-kinds] [--cut]

KIND: tsv, csv (journal lines for the text import), ofx (OFX 1, SGML), ofxx (OFX 2, XML), api (AnserWeb), agr (Agurippa), btp
(handheld data). About MB megabytes of ordinary expense lines over ten years from YEAR (2025)
(AnserWeb writes month and day only: this or last year's), the outside names
those of conv.txt, written next to OUT (the conversion entries nkbench --convert writes first,
codes of a data set made by nkbench_gen). With --bad N every Nth line is a bad one, in turn:
a date no calendar has, an amount past the range (9999999999999999), a text in another code page
than the file's, a NUL byte inside the text; every Mth line (10,000) instead has a memo of
100,000 characters. With --all-kinds the bad lines take every kind in turn: also a quote that never
closes, a field too many and one too few, an amount with letters, control characters in the text, a
text cut inside a character (a lead byte alone, or the first bytes of a UTF-8 character) and a line
of 1 MB (in place of the 100,000 characters). With --cut the file ends inside its last line, inside
a character. The counts of good and of each bad kind go to standard output as "good N",
"baddate N", ... so a run can be checked against them. An empty file needs no script.
"""
import argparse
import datetime
import os
import sys

BAD_KINDS = ["baddate", "badamount", "codepage", "nul"]
ALL_KINDS = BAD_KINDS + ["openquote", "morefields", "fewerfields", "letters", "control", "cutchar"]
CASH = "1A000001"


def sjis(text):
    return text.encode("cp932")


def enc_of(kind):
    return (lambda t: t.encode("utf-8")) if kind.startswith("ofx") else sjis


def line_fields(n, year):
    # Ten years of days from January 1st of YEAR: a day holds at most 9,999 journal lines.
    day = datetime.date(year, 1, 1) + datetime.timedelta(days=n % 3652)
    amount = n % 900 + 1
    shop = "店名%03d" % (n % 200)
    return day.strftime("%Y/%m/%d"), amount, shop


def make_line(kind, n, year, bad):
    """The bytes of line n; bad is None or one of BAD_KINDS."""
    date, amount, shop = line_fields(n, year)
    memo = "メモ%d" % (n % 50)
    amount_text = str(amount)
    raw_memo = None  # bytes put in place of the encoded memo
    if bad == "baddate":
        date = date[:5] + "13/45"
    elif bad == "badamount":
        amount_text = "9999999999999999"
    elif bad == "codepage":
        # The other code page: EUC-JP in a Shift_JIS file, Shift_JIS in a UTF-8 file (OFX).
        raw_memo = "別の文字コード".encode("cp932" if kind.startswith("ofx") else "euc_jp")
    elif bad == "longmemo":
        memo = "長" * 100000
    elif bad == "megaline":
        memo = "長" * (1 << 19)  # 1 MB in Shift_JIS, 1.5 MB in UTF-8
    elif bad == "letters":
        amount_text = "12a4"
    elif bad == "openquote":
        memo = '"' + memo
    elif bad == "control":
        raw_memo = b"\x01\x1b" + ("前".encode() if kind == "ofx" else sjis("前")) + b"\x1a\x7f\x08"
    elif bad == "cutchar":
        # A text that ends inside a character: a lead byte alone, or two of a UTF-8 character's three.
        raw_memo = sjis(memo) + b"\x88" if kind != "ofx" else memo.encode() + "長".encode()[:2]
    elif bad == "nul":
        raw_memo = sjis("前") + b"\x00" + sjis("後") if kind != "ofx" else "前".encode() + b"\x00" + "後".encode()
    if kind == "ofxx":  # the XML form: every element closed
        sgml = make_line("ofx", n, year, bad)
        out = []
        for line in sgml.split(b"\r\n"):
            if line.startswith(b"<") and not line.startswith(b"</") and b">" in line and not line.endswith(b">"):
                tag = line[1:line.index(b">")]
                line += b"</" + tag + b">"
            out.append(line)
        return b"\r\n".join(out)
    enc = enc_of(kind)
    memo_bytes = raw_memo if raw_memo is not None else enc(memo)

    def fields(f, sep):
        # A field too many after the text, or the text (the last field) left off.
        if bad == "morefields":
            f = f + [enc("余分")]
        elif bad == "fewerfields":
            f = f[:-1]
        return sep.join(f) + b"\r\n"
    if kind in ("tsv", "csv"):
        sep = b"\t" if kind == "tsv" else b","
        return fields([enc(date), enc(shop), enc("口座A"), b"", enc(amount_text), memo_bytes], sep)
    if kind == "btp":
        return fields([enc(date), enc(shop), enc("口座A"), b"0", enc(amount_text), memo_bytes], b"\t")
    if kind == "ofx":
        posted = date.replace("/", "")
        if bad == "fewerfields":  # a transaction without its amount
            return (b"<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>" + enc(posted) + b"\r\n<FITID>" + str(n).encode() +
                    b"\r\n<NAME>" + enc(shop) + b"\r\n</STMTTRN>\r\n")
        if bad == "morefields":  # a tag the reader does not know
            memo_bytes += b"\r\n<EXTRA>" + enc("余分")
        return (b"<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>" + enc(posted) + b"000000[+9:JST]\r\n<TRNAMT>-" +
                enc(amount_text) + b"\r\n<FITID>" + str(n).encode() + b"\r\n<NAME>" + enc(shop) + b"\r\n<MEMO>" +
                memo_bytes + b"\r\n</STMTTRN>\r\n")
    if kind == "api":
        f = [b""] * 22
        f[0], f[6], f[7], f[8], f[12] = enc("明細"), enc("みずほ銀行"), enc("本店"), b"1234567", enc("出金")
        month, day = date.split("/")[1:]
        f[15], f[16], f[17], f[18] = month.encode(), day.encode(), b"0", b"0"
        f[19] = enc(amount_text)
        f[21] = memo_bytes if bad in TEXT_KINDS else enc(shop)
        return fields(f, b"\t")
    if kind == "agr":
        text = memo_bytes if bad in TEXT_KINDS else enc(shop)
        f = [enc(date), text, b"0", b"", b'"' + enc(amount_text) + b'"']
        if bad == "fewerfields":  # the amount is the last field
            return b",".join(f[:-1]) + b"\r\n"
        return fields(f, b",")
    raise SystemExit("unknown kind " + kind)


# The kinds that are made in the text, which the statements write in place of the shop's name.
TEXT_KINDS = ("codepage", "longmemo", "megaline", "nul", "openquote", "control", "cutchar")

HEADS = {
    "ofx": ("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n"
            "<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>JPY\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n<ACCTID>555\r\n"
            "</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n").encode(),
    "ofxx": ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\r\n<OFX>\r\n"
             "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>JPY</CURDEF>\r\n<BANKACCTFROM>\r\n"
             "<BANKID>0001</BANKID>\r\n<ACCTID>555</ACCTID>\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n").encode(),
    "agr": sjis("あぐりっぱ,1.0\r\n<START_CP_BANK_ORD>\r\nみずほ銀行,本店,1234567\r\n"),
    "btp": sjis("DATAVERSION=VER.4.0\r\nUSERNAME=山田\r\n<ACTUAL START>\r\n"),
}
TAILS = {
    "ofx": b"</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n",
    "ofxx": b"</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n",
    "agr": sjis("<END_CP_BANK_ORD>\r\n"),
    "btp": sjis("<ACTUAL END>\r\n"),
}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("kind", choices=["tsv", "csv", "ofx", "ofxx", "api", "agr", "btp"])
    p.add_argument("mb", type=float)
    p.add_argument("out")
    p.add_argument("--bad", type=int, default=0)
    p.add_argument("--long", type=int, default=10000)
    p.add_argument("--year", type=int, default=2025)
    p.add_argument("--expense", default="7A000001", help="the expense category the shops convert to")
    p.add_argument("--all-kinds", action="store_true", help="every kind of bad line, a 1 MB line for the long one")
    p.add_argument("--cut", action="store_true", help="end the file inside its last line, inside a character")
    a = p.parse_args()
    limit = int(a.mb * 1048576)
    kinds = ALL_KINDS if a.all_kinds else BAD_KINDS
    long_kind = "megaline" if a.all_kinds else "longmemo"
    counts = {k: 0 for k in ["good"] + kinds + [long_kind]}
    written = 0
    with open(a.out, "wb") as out:
        out.write(HEADS.get(a.kind, b""))
        block = []
        size = 0
        n = 0
        while written + size < limit:
            bad = None
            if a.bad and n % a.bad == a.bad - 1:
                bad = kinds[(n // a.bad) % len(kinds)]
            elif a.bad and n % a.long == a.long // 2:
                bad = long_kind
            counts[bad or "good"] += 1
            b = make_line(a.kind, n, a.year, bad)
            block.append(b)
            size += len(b)
            n += 1
            if size > (1 << 20):
                out.write(b"".join(block))
                written += size
                block, size = [], 0
        if a.cut:
            # The last line loses its end, inside a character of its text; no tail follows.
            last = make_line(a.kind, n, a.year, None)
            cut = last.rfind(enc_of(a.kind)("店")) + 1
            block.append(last[:cut])
            counts["cutline"] = 1
        out.write(b"".join(block))
        if not a.cut:
            out.write(TAILS.get(a.kind, b""))
    with open(os.path.join(os.path.dirname(os.path.abspath(a.out)), "conv.txt"), "w", encoding="utf-8") as conv:
        conv.write("acc\t口座A\t%s\n" % CASH)
        for bank in ("みずほ銀行(555)", "みずほ銀行 本店(1234567)", "みずほ銀行 本店 1234567", "みずほ銀行本店1234567"):
            conv.write("acc\t%s\t%s\n" % (bank, CASH))
        for i in range(200):
            conv.write("cat\t店名%03d\t%s\n" % (i, a.expense))
    for k, v in counts.items():
        print(k, v)


if __name__ == "__main__":
    sys.exit(main())
