#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: small valid files of each reader's format.

    make_corpus.py <corpus folder>

Every seed is made here from the format's description, so the seeds do not depend on the code
they exercise. Files already present (regression inputs kept from findings) are left alone.
"""
import io
import os
import struct
import sys
import warnings
import zipfile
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
    # No mark: UTF-8 that CP932 cannot read cleanly, UTF-8 that both read cleanly, and a UTF-8
    # sequence broken off (neither reads it cleanly).
    write(folder, "utf8_no_mark", ("2024/05/01\t《食費》昼食\t普通預金\r\n" + jp).encode("utf-8"))
    write(folder, "utf8_no_mark_both", "普通預金\r\n食費".encode("utf-8"))
    write(folder, "utf8_no_mark_broken", "《食費》".encode("utf-8")[:-1] + b"\r\n\xff")


# ---- settings files
def ini_seeds(folder):
    text = ("; comment\r\n[Main]\r\nName = 家計\r\nCount=$1F\r\nFlag=1\r\nno equals line\r\n\r\n"
            "[List]\r\nCOUNT=3\r\n1=a,\"b c\",d\r\n2=\r\n3=x\r\n\r\n[main]\r\nName=second\r\n")
    write(folder, "cp932", text.encode("cp932"))
    write(folder, "utf16le", b"\xff\xfe" + text.encode("utf-16-le"))
    write(folder, "utf8", b"\xef\xbb\xbf" + text.encode("utf-8"))
    write(folder, "bare_ends", b"[A]\nk=v\rj=w\n[B]\r\nCOUNT=2000000000\r\n1=one\r\n")
    write(folder, "system", ("[SYSTEM]\r\nFontSize=400\r\nFldLength=-5\r\nBaseNameSize=$7FFFFFFF\r\n"
                             "StartMonthOfYear=13\r\nStartDayOfMonth=31\r\nStartDayOfWeek=x\r\nDispUnit=6\r\n"
                             "ViewLineMode=99999999999\r\nRokuyoMode=1\r\n").encode("cp932"))


# ---- strings read as UTF-16LE code units
def utf16(folder, items):
    for name, text in items:
        write(folder, name, text.encode("utf-16-le"))


# ---- OFX statements: SGML and XML, every encoding the reader knows, and hostile forms
OFX_HEAD = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:{enc}\r\nCHARSET:{cs}\r\n\r\n"
OFX_BODY = ["<OFX>", "<BANKMSGSRSV1>", "<STMTTRNRS>", "<STMTRS>", "<CURDEF>JPY", "<BANKACCTFROM>", "<BANKID>0001",
            "<ACCTID>1234567", "</BANKACCTFROM>", "<BANKTRANLIST>",
            "<STMTTRN>", "<TRNTYPE>DEBIT", "<DTPOSTED>20240301120000[+9:JST]", "<TRNAMT>-1500", "<FITID>1",
            "<NAME>コンビニ &amp; カフェ", "</STMTTRN>",
            "<STMTTRN>", "<DTPOSTED>20240302", "<TRNAMT>250000", "<MEMO>給与 &#x3042;&#12354;", "</STMTTRN>",
            "</BANKTRANLIST>", "</STMTRS>", "</STMTTRNRS>", "</BANKMSGSRSV1>", "</OFX>"]


def ofx_xml(body_sep):
    out = []
    for t in OFX_BODY:
        if t.startswith("<") and ">" in t and not t.endswith(">"):
            tag = t[1:t.index(">")]
            out.append(t + "</" + tag + ">")
        else:
            out.append(t)
    return ('<?xml version="1.0" encoding="UTF-8"?>\r\n<?OFX OFXHEADER="200" VERSION="211"?>\r\n'
            + body_sep.join(out)).encode("utf-8")


def ofx_seeds(folder):
    sgml = OFX_HEAD.format(enc="UTF-8", cs="NONE") + "\r\n".join(OFX_BODY) + "\r\n"
    write(folder, "sgml_lines", sgml.encode("utf-8"))
    write(folder, "sgml_one_line", (OFX_HEAD.format(enc="UTF-8", cs="NONE") + "".join(OFX_BODY)).encode("utf-8"))
    write(folder, "sgml_lf_cp932", (OFX_HEAD.format(enc="USASCII", cs="932") + "\n".join(OFX_BODY)).encode("cp932"))
    write(folder, "sgml_cr_1252", (OFX_HEAD.format(enc="USASCII", cs="1252") + "\r".join(
        t.replace("コンビニ", "Caf\u00e9").replace("給与", "pay").replace("カフェ", "\u20ac") for t in OFX_BODY)).encode("cp1252"))
    write(folder, "xml_one_line", ofx_xml(""))
    write(folder, "xml_lines", ofx_xml("\n"))
    write(folder, "utf8_bom", b"\xef\xbb\xbf" + sgml.encode("utf-8"))
    write(folder, "utf16le_bom", b"\xff\xfe" + sgml.encode("utf-16-le"))
    write(folder, "utf16be_bom", b"\xfe\xff" + sgml.encode("utf-16-be"))
    # Characters cut short: an odd last byte of UTF-16, a lead byte of Shift_JIS before a line break.
    write(folder, "utf16be_odd_end", b"\xfe\xff" + sgml.encode("utf-16-be") + b"\x30")
    write(folder, "cp932_lead_before_break", (OFX_HEAD.format(enc="USASCII", cs="932") + "<OFX><STMTTRN><DTPOSTED>20240101"
                                              "<TRNAMT>1<NAME>").encode("cp932") + b"\x82\r\n\x82</STMTTRN>")
    write(folder, "card_no_name", ("<OFX><CCACCTFROM><ACCTID>4980<STMTTRN><DTPOSTED>20240101<TRNAMT>-1,234.5"
                                   "<MEMO>x</STMTTRN>").encode("ascii"))
    # Hostile: closing tags far behind, many tags without values, many "&", entities cut short.
    write(folder, "empty_names", b"<OFX><STMTTRN><DTPOSTED>20240101<TRNAMT>1" + b"<NAME>" * 2000 + b"</STMTTRN>")
    write(folder, "ampersands", b"<OFX><STMTTRN><DTPOSTED>20240101<TRNAMT>1<NAME>" + b"&" * 5000 + b"</NAME></STMTTRN>")
    write(folder, "entities", b"<OFX><STMTTRN><DTPOSTED>20240101<TRNAMT>1<NAME>&amp&lt;&#xD800;&#1114111;&#99999999;"
                              b"&#x;&;&abcdefghijk;</STMTTRN>")
    write(folder, "far_close", b"<OFX><STMTTRN><DTPOSTED>20240101<TRNAMT>1<NAME>a<MEMO>b" + b"<X>" * 500
          + b"</NAME></STMTTRN>")
    write(folder, "not_ofx", b"OFXHEADER:100\r\n<SIGNON>\r\n")
    write(folder, "xml_decls", b"<?xml encoding=" * 300 + b"<OFX>")
    # Transactions left out with their reasons: dates that are no dates, a zero amount, a
    # full-width one, one beyond the range, blocks cut short by the next, a stray closing tag;
    # and a NUL inside a name.
    def trn(date, amount, name, closed=True):
        return ("<STMTTRN>\r\n<DTPOSTED>%s\r\n<TRNAMT>%s\r\n<NAME>%s\r\n" % (date, amount, name)
                + ("</STMTTRN>\r\n" if closed else ""))
    left_out = (trn("20260105", "-1000", "電気") + "</STMTTRN>\r\n" + trn("20260230", "-100", "二月三十日")
                + trn("20251301", "-200", "十三月") + trn("20260110", "0", "ゼロ") + trn("20260111", "-５００", "全角")
                + trn("20260112", "-99999999999999999999", "大") + trn("20260113", "-300", "一", False)
                + trn("20260114", "-400", "二", False) + trn("20260115", "-1,500", "ガス\0料金"))
    write(folder, "left_out", (OFX_HEAD.format(enc="UTF-8", cs="NONE") + "<OFX>\r\n" + left_out + "</OFX>\r\n")
          .encode("utf-8"))
    # The bad lines, with OFX's own date forms (time, zone) beside them.
    bad = "".join(trn(d.replace("/", ""), "-" + a, t) for d, a, t in BAD_LINES)
    bad += trn("20250314120000.000[+9:JST]", "-1,234.5", "時刻と時間帯") + trn("20250315[-5:EST]", "-1", "時間帯")
    write(folder, "bad_lines", (OFX_HEAD.format(enc="UTF-8", cs="NONE") + "<OFX>\r\n" + bad + "</OFX>\r\n").encode("utf-8"))


# ---- the table of bad lines every import reads: a long text, dates and amounts read only in
# part, dates before 1980, a full-width amount (date, amount, text)
BAD_LINES = [("2025/03/10", "1200", "昼食"), ("2025/03/11", "800", "あ" * 600), ("0099/12/31", "100", "百年"),
             ("1979/12/31", "100", "古い"), ("2025/03/11x", "100", "日付の後ろ"), ("2025/03/12", "1e5", "指数"),
             ("2025/03/12", "5-", "符号"), ("2025/03/12", "1,2,3", "区切り"), ("2025/03/12", "1.2.3", "小数点"),
             ("2025/03/12", "１２００", "全角"), ("2025/03/13", "7", "タブ\x01と\x7f制御")]


# ---- Agurippa statement files (comma text, CP932)
def agurippa_seeds(folder):
    text = ("前置き,無視\r\nあぐりっぱ,1.0\r\n<START_CP_BANK_ORD>\r\nみずほ銀行,渋谷支店,1234567\r\n"
            "2024/12/25,\"給与, 12月\",300000,,0\r\n12/28,電気,0,,5400\r\n<END_CP>\r\n"
            "<START_CP_CARD_PAY>\r\nＶＩＳＡ,4980-1234\r\n12/20,通販,0,,1000,,250,,01/27\r\n"
            "2024/01/05,閏日払い,0,,3000,,0,,02/29\r\n<END_CP>\r\n"
            "<START_CP_PH_BILL>\r\n電話\r\n12/01,基本料,0,,3000\r\n<END_CP>\r\n"
            "<START_CP_SAVINGS_ORD>\r\n12345-678\r\n02/29,閏日,100,,0\r\n<END_CP>\r\n")
    write(folder, "all_blocks", text.encode("cp932"))
    write(folder, "utf8_bom", b"\xef\xbb\xbf" + text.encode("utf-8"))
    write(folder, "bad_dates", ("あぐりっぱ\n<START_CP_CARD_PAY>\nカード\n2025/01/05,遠い,0,,4,,,,9999/12/31\n"
                                "2025/02/29,ない日,0,,3,,,,03/27\n02/30,二月三十日,0,,1,,1,,13/45\n"
                                "2024/01/20,,0,,2,,,,x\n<END_CP>\n").encode("cp932"))
    # A card line whose amount and fee add up beyond the range of an amount: the parser writes
    # the sum as it is, and the import refuses the line as too large.
    write(folder, "bad_lines", ("あぐりっぱ\r\n<START_CP_CARD_PAY>\r\nカード\r\n" + "".join(
        "%s,%s,0,,\"%s\",,\"%s\",,01/27\r\n" % (d, t, a, a) for d, a, t in BAD_LINES) + "<END_CP>\r\n").encode("utf-8"))
    write(folder, "card_sum_beyond_range", ("あぐりっぱ\n<START_CP_CARD_PAY>\nカード\n"
                                            "2024/12/20,大きい,0,,900000000000000,,900000000000000,,01/27\n"
                                            "12/21,小さい,0,,500,,0,,01/27\n<END_CP>\n").encode("cp932"))


# ---- AnserWeb statements (TAB fields, CP932)
def anserweb_seeds(folder):
    def row(acc, kind, m, d, m2, d2, amount, text):
        f = [""] * 22
        f[0] = "明細"
        for i, a in enumerate(acc.split("/")[:3]):
            f[6 + i] = a
        f[12], f[15], f[16], f[17], f[18], f[19], f[21] = kind, m, d, m2, d2, amount, text
        return "\t".join(f)
    text = "\r\n".join(["ヘッダ\tx", row("みずほ/本店/1234567", "振込入金", "4", "10", "0", "0", "50000", "給与"),
                         row("", "現金出金", "11", "31", "0", "0", "3,000", "ATM"),
                         row("", "カード支払", "4", "1", "4", "12", "800", "書店"),
                         row("", "入金", "2", "29", "0", "0", "7", "閏日"), row("", "入金", "13", "1", "0", "0", "5", "月")])
    write(folder, "statement", text.encode("cp932"))
    write(folder, "utf16le_bom", b"\xff\xfe" + text.encode("utf-16-le"))
    # Month and day read whole, months outside 1 to 12, loose amounts.
    bad = "\r\n".join(row("銀行", "出金", d.split("/")[1], d.split("/")[2], "0", "0", a, t) for d, a, t in BAD_LINES)
    bad += "\r\n" + row("", "入金", "13", "1", "0", "0", "5", "十三月") + "\r\n" + row("", "入金", "0", "1", "-1", "1", "5", "負")
    write(folder, "bad_lines", b"\xef\xbb\xbf" + bad.encode("utf-8"))


# ---- the handheld edition's data file
def handheld_seeds(folder):
    text = ("PRCVERSION=1.2\r\nDataVersion = Ver.4.0\r\nUSERNAME= 山田　\r\n<actual start>\r\n"
            " 2024/04/01 \t食費\t財布\t0\t1,200\tランチ\r\n\t食費\t財布\t0\t5\t\r\n2024/4/31\t給与\t銀行\t1\t0\t\r\n"
            "<ACTUAL END>\r\n<ACTUAL START>\r\nH06/04/03\t給与\t銀行\t250000\t0\t\r\n<ACTUAL END>\r\n")
    write(folder, "two_blocks", text.encode("cp932"))
    write(folder, "utf16be_bom", b"\xfe\xff" + text.replace("\r\n", "\r").encode("utf-16-be"))
    write(folder, "bad_lines", b"\xef\xbb\xbf" + ("DATAVERSION=VER.4.0\r\n<ACTUAL START>\r\n" + "".join(
        "%s\t食費\t財布\t0\t%s\t%s\r\n" % (d, a, t) for d, a, t in BAD_LINES) + "<ACTUAL END>\r\n").encode("utf-8"))
    write(folder, "other_version", "DATAVERSION=VER.3.0\n<ACTUAL START>\n2024/04/01\ta\tb\t1\t0\t\n".encode("cp932"))


# ---- DLFile.TXT as the parsers write it, and as another writer might
def dlfile_seeds(folder):
    lines = ["2024/03/01\tコンビニ\tみずほ銀行(555)\t0\t1500\t\t12", "2024/12/20\t通販\tＶＩＳＡ\t0\t1250\t\t21\t2025/01/27",
             "2025/01/05\t遠い\tカード\t0\t4\t\t21\t9999/12/31", "02/29\t閏日\tカード\t0\t1\t\t21\t03/10",
             " 2024/4/1 \t食費\t財布\t0\t1.5\tランチ", "1979/12/31\tx\ty\t1\t2", "", "\tempty date\tz\t3\t0"]
    write(folder, "utf16le", b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le") + b"\r\x00\n\x00")
    write(folder, "cp932_no_mark", "\n".join(lines).encode("cp932"))
    write(folder, "edy", b"\xff\xfe" + "1234567890123456\r\n2024/05/01\tチャージ\t1000\t0\r\n".encode("utf-16-le"))
    write(folder, "bad_lines", b"\xff\xfe" + "\r\n".join(
        "%s\t%s\t財布\t0\t%s\t%s" % (d, t, a, t) for d, a, t in BAD_LINES).encode("utf-16-le"))


# ---- text and CSV files of the line import; the first byte: bit 0 CSV, bit 1 budget mode
def textimport_seeds(folder):
    tab = "2024/05/01\t食費\t財布\t\t500\tランチ\tグループ\r\n2024/05/02\t給与\t銀行\t300000\t\t\t\r\n \t \r\n"
    csv = ("2024/05/01,食費,財布,,500,\"ランチ, 二人\",G\r\n\"2024/05/02\",\"給与\",銀行,\"300,000\",,,\r\n"
           "a_//_b, _//_,x_//_,1,,m_//_\r\n2024/05/03,\0食\0費,財布,,1\0 2,\0,\r\n")
    write(folder, "txt_register", b"\x00" + tab.encode("cp932"))
    write(folder, "csv_register", b"\x01" + csv.encode("cp932"))
    write(folder, "txt_budget", b"\x02" + "2024/05\t食費\t\t30000\tメモ\n1975/04\t給与\t1\t\t\n2100/01\tx\t1\t\t\n".encode("cp932"))
    write(folder, "csv_budget_utf8", b"\x03\xef\xbb\xbf" + "2024/5,食費,,30000,メモ\n2024/13,x,1,,\n".encode("utf-8"))
    write(folder, "csv_utf16le", b"\x01\xff\xfe" + csv.encode("utf-16-le"))
    # Dates and amounts with more than the reader takes (four-digit years below 100, text after a
    # date or an amount, an exponent, commas out of place, a sign after the number), beside the
    # forms that read whole; texts longer than a memo or group, a pair of units at the cut.
    bad = ("0000/01/01\t食費\t財布\t\t100\r\n0099/12/31\t食費\t財布\t\t100\r\n2025/03/11x\t食費\t財布\t\t100\r\n"
           "2025/03/11\t食費\t財布\t\t1e5\r\n2025/03/11\t食費\t財布\t\t1,2,3\r\n2025/03/11\t食費\t財布\t\t5-\r\n"
           "2025/03/11 12:30\t食費\t財布\t\t\\1,200円\r\n00991231\t食費\t財布\t100\t\r\n"
           "2025/03/12\t" + "長" * 600 + "\t財布\t\t100\t" + "m" * 119 + "\U0001F600x\t" + "G" * 50 + "\r\n")
    write(folder, "txt_bad_lines", b"\x00\xef\xbb\xbf" + bad.encode("utf-8"))
    write(folder, "txt_budget_years", b"\x02" + "0099/12\t食費\t\t100\t\r\n2024/05x\t食費\t\t100\t\r\n".encode("cp932"))
    write(folder, "txt_register_utf8_no_mark", b"\x00" + tab.replace("食費", "《食費》昼食").encode("utf-8"))


# ---- rate and price files; the first byte: bit 0 CSV
def ratefile_seeds(folder):
    write(folder, "txt", b"\x00" + "2024/01/04\t141.25\r\n2024/01/05\t142\textra\r\n\r\n2024/01/06\r\n2100/01/01\t1\r\n"
                                      "1E4000\t1E4000\r\n2024/01/07\t-5\r\n".encode("cp932"))
    write(folder, "csv", b"\x01" + "\"2024/01/04\",\"1,234.5\"\r\n2024/01/05, 142 \r\nR06/01/09,0.000000499\r\n".encode("cp932"))
    write(folder, "csv_utf16le", b"\x01\xff\xfe" + "2024/01/04,141.25\r\n".encode("utf-16-le"))
    write(folder, "old_years", b"\x00" + "0276/01/01\t1\r\n1899/12/30\t2\r\n1899/12/29\t3\r\n".encode("cp932"))
    write(folder, "bad_lines", b"\x01\xef\xbb\xbf" + "".join('%s,"%s"\r\n' % (d, a) for d, a, t in BAD_LINES).encode("utf-8"))


# ---- Bank.lst: a heading, then "code,name[,...]" lines
def banklist_seeds(folder):
    write(folder, "cp932", "銀行コード,銀行名\r\n0001,みずほ銀行,x\r\n0005,三菱ＵＦＪ銀行\r\n0001,重複\r\n".encode("cp932"))
    write(folder, "odd_lines", b"\xef\xbb\xbfheading\n,\n0009\n\"0010\",\"quoted, name\"\n" + ("0002," + "長" * 600).encode("utf-8"))
    write(folder, "control_chars", "銀行コード,銀行名\r\n00\x0201,み\x01ずほ\x7f銀行\r\n\x1b0005,\t三菱\x00ＵＦＪ\r\n".encode("cp932"))


# ---- the conversion tables in the data set's settings file
def convert_seeds(folder):
    text = ("[SYSTEM]\r\nDataVersion=Ver. 6.2\r\n[CONVERTACCNAME]\r\nCOUNT=4\r\n1=みずほ銀行(555),1A000001\r\n"
            "2=\"ＡＢＣ銀行, 本店\",1A000002\r\n3=消えた口座,1A000099\r\n4=普通預金,1A000002\r\n"
            "[CONVERTCATNAME]\r\nCOUNT=6\r\n1=電気,7A000001\r\n2=電気,6A000001\r\n3=振替,1A000002\r\n"
            "4=\"\"\"引用\"\" と 空白 \",7A000002\r\n5=空,\r\n6=支　出/食費,7A000002\r\n")
    write(folder, "utf16le", b"\xff\xfe" + text.encode("utf-16-le"))
    write(folder, "cp932", text.encode("cp932"))
    write(folder, "odd_items", b"[CONVERTCATNAME]\r\nCOUNT=3\r\n1=a\tb,7A000001\r\n2=,6A000001\r\n3=\"x\",\"1A000001\",y\r\n")


# ---- update archives: a good one, and the ways an archive may try to leave its folder
def zip_entry(name, data, mode=None, method=zipfile.ZIP_DEFLATED):
    info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
    info.compress_type = method
    if mode is not None:
        info.create_system = 3
        info.external_attr = mode << 16
    return info, data


def make_zip(entries):
    warnings.filterwarnings("ignore", "Duplicate name")
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for info, data in entries:
            z.writestr(info, data)
    return buf.getvalue()


def diary_day_seeds(folder):
    days = ["2024/01/05", "2024/01/06", "2024/02/29"]
    write(folder, "utf16", b"\xff\xfe" + "\r\n".join(days + [""]).encode("utf-16-le"))
    write(folder, "utf16_bom_only", b"\xff\xfe")
    write(folder, "utf8", b"\xef\xbb\xbf" + "\n".join(days).encode("utf-8"))
    write(folder, "ansi", "\r".join(days + ["日記"]).encode("cp932"))
    write(folder, "empty", b"")


def budget_rows_seeds(folder):
    # First byte: the period count of the request (mod 16); then the rows file.
    def rows_file(col_size, rows=4, cut=0):
        dates = ",".join("2024/%02d/01" % (m % 12 + 1) for m in range(col_size + 1))
        lines = [dates]
        for r in range(rows):
            lines.append(",".join(str(1000 * r + c) for c in range(col_size + 3)))
            lines.append(",".join("-%d.5" % (500 * r + c) for c in range(col_size + 2)))
        text = "\r\n".join(lines) + "\r\n"
        return b"\xff\xfe" + text[:len(text) - cut].encode("utf-16-le")
    write(folder, "year", bytes([12]) + rows_file(12))
    write(folder, "one_period", bytes([1]) + rows_file(1))
    write(folder, "cut_short", bytes([3]) + rows_file(3, cut=9))
    write(folder, "too_few_rows", bytes([2]) + rows_file(2, rows=3))
    write(folder, "ansi", bytes([2]) + rows_file(2)[2:].decode("utf-16-le").encode("cp932"))
    write(folder, "empty", bytes([0]))


def register_rows_seeds(folder):
    """The register's report rows: 7 cells of a line's first row, then 7 of its second, CP932."""
    lines = [
        'SYSLINE1,2024/05/01,前月繰越,1A000001,1000;200,0;0,1;1200,0000000;,;;0,;,;,,6,',
        '000000000012,2024/05/02,7A000001,1A000001,-820;-820,0;0,1;380,0300000;,;;0,3;"昼食, 定食",1;家族,,7,12',
        '000000000013,2024/05/03,1A000002,1A000001,0;0,0;0,0;380,0500000;2024/06/10,10001;3;1.5,,,,6,13',
        'SYSLINE2,2024/05/31,月末残高,1A000001,0;0,0;0,1;380,,,,,,,',
    ]
    write(folder, "register", "\r\n".join(lines + [""]).encode("cp932"))
    write(folder, "budget", "00000001,2024/05,7A000001,,-30000;0,,1;-30000,,,4;食費の予算,,,7,1\r\n".encode("cp932"))
    write(folder, "utf16", b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le"))
    write(folder, "short_lines", b"SYSLINE1\r\n,\r\n\r\n\"open quote,1;2;3\n;;;;\r")


def status_row_seeds(folder):
    lines = ["2024/05/20", "0", "0", "3", "2024/05/01", "2024/05/31",
             "41,800", "1,285,500", "310,000", "----- ", "1,637,300", "23,800", "15,000,000", "----- ", "15,023,800",
             "118500", "300,000", "(300,000)", "186,500", "(115,000)", "113,500", "(185,000)",
             "50,000", "(0)", "68,200", "(25,000)", "-18,200", "(-25,000)"]
    lines += ["7A000006", "5,000", "15,000", "300.00"] + [""] * 16
    lines += ["41449699", "7A000001", "50,000", "16711680", "7A000002", "-25,000", "65280", "7A000003", "0.5"]
    lines += ["16777215", "", ""] * 3
    write(folder, "status", b"\xff\xfe" + "\r\n".join(lines + [""]).encode("utf-16-le"))
    write(folder, "status_short", b"\xff\xfe" + "\r\n".join(lines[:65]).encode("utf-16-le"))
    invest = ["-10000010000,証券,,100,2500.5,250050,1200,100,251250,251250,2512.5,0,0,3000,300000,0,48750,0.194",
              "+20000011000,トヨタ,,100,2500.5", ".30000011000,2024/04/01,04,100", ".00000000000,",
              ".10000000000,合計,,1e400,-0"]
    write(folder, "invest_rows", b"\xff\xfe" + "\r\n".join(invest).encode("utf-16-le"))
    write(folder, "empty", b"")


def update_seeds(folder):
    exe = b"MZ" + bytes(range(256)) * 4
    write(folder, "good", make_zip([zip_entry("nk6_update/", b"", 0o40755), zip_entry("nk6_update/NKUpdate610033.exe", exe, 0o100644),
                                    zip_entry("nk6_update/readme.txt", "更新".encode("utf-8"), method=zipfile.ZIP_STORED)]))
    write(folder, "slip_parent", make_zip([zip_entry("../evil.txt", b"x")]))
    write(folder, "slip_inner", make_zip([zip_entry("a/../../evil.txt", b"x")]))
    write(folder, "absolute", make_zip([zip_entry("/tmp/nkfuzz-evil.txt", b"x")]))
    write(folder, "backslash", make_zip([zip_entry("..\\evil.txt", b"x")]))
    write(folder, "link", make_zip([zip_entry("nk6_update/link", b"/etc/passwd", 0o120777)]))
    write(folder, "bomb", make_zip([zip_entry("zeros.bin", b"\0" * 900000)]))
    write(folder, "duplicate", make_zip([zip_entry("a.txt", b"1"), zip_entry("a.txt", b"2"), zip_entry("a.txt/", b"")]))


# ---- report and graph requests: UTF-16LE with mark, CR LF; [REPORT] then [KEYLIST] (KEY1..n, COUNT)
def request(report, keys=()):
    lines = ["[REPORT]"] + ["%s=%s" % kv for kv in report] + [""]
    if keys:
        lines += ["[KEYLIST]"] + ["KEY%d=%s" % (i + 1, k) for i, k in enumerate(keys)] + ["COUNT=%d" % len(keys), ""]
    return b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le")


def request_seeds(folder, graphs):
    period = [("REPORTDATE1", "2020/03/01"), ("REPORTDATE2", "2020/03/31"), ("REPORTSDATE1", ""), ("REPORTSDATE2", ""),
              ("CATLEVEL", "3"), ("ORDER1", "0"), ("ORDER2", "0"), ("ORDER3", "1"),
              ("SystemStartDate", "2015/01/01"), ("OperationMode", "0"), ("Bounds", "10,20,800,600")]
    accounts = ["1H000000,資産,1A000001;1A000002;1A000003", "1A000001,現金,1A000001", "1A000002,銀行,1A000002",
                "1A000003,\"証券 口座\",1A000003;1A400003", "2A000001,ローン,2A000001"]
    categories = ["6A000001,給与,6A000001", "7A000001,食費,7A000001", "9A600001,収支,6A000001;7A000001"]
    if graphs:
        write(folder, "account_trend", request([("REPORTNAME", "アカウント(口座)推移グラフ")] + period, accounts))
        write(folder, "category_groups", request([("REPORTNAME", "カテゴリー(分類)推移グラフ")] + period +
                                                 [("GROUPLIST", "000001,000003"), ("SELECTGROUP", "グループ指定 [家族]")],
                                                 categories))
        write(folder, "year_over_year", request([("REPORTNAME", "月別前年比グラフ"), ("REPORTDATE1", "2020/01/01"),
                                                 ("REPORTDATE2", "")], categories[:2]))
        write(folder, "loan", request([("REPORTNAME", "ローン支払推移グラフ")] + period, accounts[4:]))
    else:
        write(folder, "account_totals", request([("REPORTNAME", "アカウント(口座)の合計　報告書")] + period, accounts))
        write(folder, "account_details", request([("REPORTNAME", "アカウント(口座)の明細　報告書")] + period, accounts))
        write(folder, "category_groups", request([("REPORTNAME", "カテゴリー(分類)の合計　報告書")] + period +
                                                 [("GROUPLIST", "食費,\"外 食\"")], categories))
        write(folder, "invest", request([("REPORTNAME", "投資の分析　報告書"), ("InvType", "3")] + period, accounts[3:4]))
        write(folder, "diary", request([("REPORTNAME", "日記　報告書"), ("REPORTDATE1", "2020/03/01"),
                                        ("REPORTDATE2", "2020/03/31"), ("SystemStartDate", "2015/01/01"),
                                        ("OperationMode", "0"), ("Bounds", "0,0,640,480")]))
    # Hand-edited and damaged forms: keys out of order, KEYCOUNT, a key beyond COUNT, a COUNT of
    # two thousand million, CP932 without a mark.
    raw = ("[REPORT]\r\nREPORTNAME=x\r\nGROUPLIST=a\r\n[KEYLIST]\r\nKEY3=7A000002,交通費,7A000002\r\n"
           "KEYCOUNT=9\r\nKEY1=6A000001,給与\r\nkey2=,,\r\nCOUNT=2\r\n")
    write(folder, "raw_scan", b"\xff\xfe" + raw.encode("utf-16-le"))
    write(folder, "huge_count", b"\xff\xfe" + "[KEYLIST]\r\nKEY1=1A000001,a,1A000001\r\nCOUNT=2000000000\r\n".encode("utf-16-le"))
    write(folder, "huge_key_number", b"\xff\xfe" + ("[KEYLIST]\r\nKEY1999999999=1A000001,a,1A000001\r\n"
                                                    "COUNT=2000000000\r\n").encode("utf-16-le"))
    write(folder, "cp932", raw.encode("cp932"))
    # Hostile requests: window bounds at the end of the int range, one key two hundred times,
    # dates that are no days, a period that ends before it starts or runs to the year 9999, and
    # many keys.
    name = "アカウント(口座)推移グラフ" if graphs else "アカウント(口座)の明細　報告書"

    def hostile(keys, key_lines):
        return request([("REPORTNAME", name)] + [(k, v) for k, v in period if k not in dict(keys)] + keys, key_lines)
    write(folder, "bounds_overflow", hostile([("Bounds", "2147483647,2147483647,2147483647,2147483647")], accounts))
    write(folder, "bounds_negative", hostile([("Bounds", "-2147483648,-2147483648,-5,2147483647")], accounts))
    write(folder, "duplicate_keys", hostile([], accounts[1:2] * 200))
    write(folder, "date_not_a_day", hostile([("REPORTDATE1", "2025/02/30")], accounts))
    write(folder, "date_not_a_date", hostile([("REPORTDATE2", "abc")], accounts))
    write(folder, "period_reversed", hostile([("REPORTDATE1", "2016/12/31"), ("REPORTDATE2", "2016/01/01")], accounts))
    write(folder, "period_to_9999", hostile([("REPORTDATE2", "9999/12/31")], accounts))
    write(folder, "many_keys", hostile([], ["1A%06d,口座%d,1A%06d" % (k, k, k) for k in range(1, 2001)]))


# ---- the money viewer's rows file: three count bytes (accounts, categories, periods), then
# UTF-16 LE after FF FE, comma text: the boundaries, the opening balances, one line per row
def view_rows(accounts, categories, periods, short=False):
    lines = [",".join("2024/03/%02d" % (k + 1) for k in range(periods + 1)),
             ",".join(str(1000 * i) for i in range(accounts))]
    lines += [",".join(str(i * 10 + c) for c in range(periods + 4)) for i in range(accounts)]
    lines += [",".join("-%d.5" % (i + c) for c in range(periods + 4)) for i in range(categories)]
    if short:
        lines = lines[:-1]
    text = "\r\n".join(lines) + "\r\n"
    return bytes([accounts, categories, periods]) + b"\xff\xfe" + text.encode("utf-16-le")


def view_rows_seeds(folder):
    write(folder, "small", view_rows(2, 2, 3))
    write(folder, "one_period", view_rows(1, 3, 1))
    write(folder, "short", view_rows(3, 2, 4, short=True))
    write(folder, "cp932", bytes([1, 1, 1]) + "2024/03/01,2024/03/02\r\n5\r\n1,2,3,4,5\r\n1,2,3,4,5\r\n".encode("cp932"))


def portfolio_seeds(folder):
    def request(rows):
        body = "[REPORT]\r\nREPORTNAME=投資の分析　報告書\r\nInvType=4\r\nPFolioOrder=1\r\n\r\n[PFOLIO]\r\n"
        for i, row in enumerate(rows, 1):
            body += "%d=%s\r\n" % (i, row)
        body += "COUNT=%d\r\n" % len(rows)
        return b"\xff\xfe" + body.encode("utf-16-le")
    write(folder, "three_groups", request(["1,株式,100,\"1,000\",\"1,200\",200", "2,投信,5,500,450,-50",
                                           "3,債券,1,\"10,000\",\"9,800\",-200"]))
    write(folder, "sell_and_zero", request(["1,信用売り,-100,-5000,-5000,0", "2,ゼロ,0,0,0,0", "3,大,1,9981,9981,0"]))
    write(folder, "many", request(["%d,銘柄%d,1,%d,%d,0" % (k, k, k * k * 1000, k * k * 1000) for k in range(1, 27)]))
    write(folder, "huge", request(["1,巨大,1,1e30,-1e30,0", "2,inf,1,1e999,NaN,0"]))


def price_history_seeds(folder):
    def request(keys, rows):
        body = "[REPORT]\r\nREPORTNAME=投資の分析　報告書\r\nInvType=3\r\n"
        body += "".join("%s=%s\r\n" % kv for kv in keys) + "\r\n[BRATE]\r\n"
        for i, row in enumerate(rows, 1):
            body += "%d=%s\r\n" % (i, "\t".join(row))
        body += "COUNT=%d\r\n" % len(rows)
        return b"\xff\xfe" + body.encode("utf-16-le")

    def held(brand, name, qty, invested, average, price, value, gain):
        row = ["0"] * 17
        row[0], row[1], row[7], row[9], row[10], row[13], row[14], row[16] = (
            brand, name, qty, invested, average, price, value, gain)
        return row
    keys = [("InvestDate", "2024/03/31"), ("BRateIndex", "0"), ("BRateBrand", "10001"), ("BRateMType", "US"),
            ("BrandName", "トヨタ"), ("MTypeName", "米ドル")]
    toyota = held(".210001", "トヨタ", "300", "315,000", "1,050", "1,180", "354,000", "39,000")
    bond = held(".330001", "国債", "10", "985.5", "98.55", "99.25", "992.5", "-7")
    for t in range(7):
        write(folder, "period_%d" % t, request(keys + [("BRateDateType", str(t))], [toyota, bond]))
    write(folder, "leap_day", request([("InvestDate", "2024/02/29"), ("BRateDateType", "5")], [bond]))
    write(folder, "no_rows", request([("InvestDate", "2023/12/31"), ("BRateIndex", "-1"), ("BRateDateType", "9")], []))
    write(folder, "huge", request(keys + [("BRateIndex", "1")],
                                  [held(".1", "巨大", "1e30", "-1e30", "1e300", "-1e300", "1e999", "-1e999"),
                                   held(".2", "小", "0.0000004", "-0.004", "1e-9", "0.00005", "NaN", "-0.5")]))
    write(folder, "undated", request([("BRateIndex", "7"), ("BRateDateType", "-1")], [toyota]))
    # A holding valued past what an amount holds, written whole as the list writes it, and one stopped
    # at the range's end.
    write(folder, "past_range", request(keys, [
        held(".240001", "金地金", "2000000000000", "1800000000000000", "900", "1000", "2000000000000000",
             "200000000000000"),
        held(".240002", "銀", "1", "922337203685477.5807", "1.8e+15", "1", "12345678901234567890123.5",
             "-922337203685477.5808")]))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    unpack_seeds(os.path.join(root, "fuzz_unpack"))
    btree_seeds(os.path.join(root, "fuzz_btree"))
    textfile_seeds(os.path.join(root, "fuzz_textfile"))
    ini_seeds(os.path.join(root, "fuzz_ini"))
    ofx_seeds(os.path.join(root, "fuzz_ofx"))
    agurippa_seeds(os.path.join(root, "fuzz_agurippa"))
    anserweb_seeds(os.path.join(root, "fuzz_anserweb"))
    handheld_seeds(os.path.join(root, "fuzz_handheld"))
    dlfile_seeds(os.path.join(root, "fuzz_dlfile"))
    textimport_seeds(os.path.join(root, "fuzz_textimport"))
    ratefile_seeds(os.path.join(root, "fuzz_ratefile"))
    banklist_seeds(os.path.join(root, "fuzz_banklist"))
    convert_seeds(os.path.join(root, "fuzz_convert"))
    update_seeds(os.path.join(root, "fuzz_update"))
    request_seeds(os.path.join(root, "fuzz_reportrequest"), graphs=False)
    request_seeds(os.path.join(root, "fuzz_graphrequest"), graphs=True)
    diary_day_seeds(os.path.join(root, "fuzz_diarykeys"))
    budget_rows_seeds(os.path.join(root, "fuzz_repo_budrows"))
    register_rows_seeds(os.path.join(root, "fuzz_repo_listrows"))
    view_rows_seeds(os.path.join(root, "fuzz_repo_viewrows"))
    status_row_seeds(os.path.join(root, "fuzz_repo_statusrows"))
    portfolio_seeds(os.path.join(root, "fuzz_repo_investgraphs"))
    price_history_seeds(os.path.join(root, "fuzz_repo_pricehistory"))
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
