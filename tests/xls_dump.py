#!/usr/bin/python3
"""Reads an .xls workbook with xlrd and prints it as JSON for the writer's tests.

Output: {"log": warnings and notes xlrd reported while reading,
         "extsst": problems found in the EXTSST index (empty list when sound),
         "sheets": [{"name", "nrows", "ncols", "widths": [COLINFO width per column],
                     "rows": {"<row>": [{"t": cell type, "v": value,
                                          "d": ISO date-time for date cells,
                                          "b": 1 when the cell's font is bold}]}}]}

Usage: xls_dump.py FILE [--rows 0,1,65535]   (default: every row)
"""
import argparse
import io
import json
import struct
import sys

import xlrd
from xlrd import compdoc
from xlrd.book import unpack_SST_table


def check_extsst(path):
    """Each EXTSST bucket must point at the start of string number k * dsst."""
    with open(path, "rb") as f:
        stream = compdoc.CompDoc(f.read(), logfile=io.StringIO()).get_named_stream("Workbook")
    pos, records, problems = 0, [], []
    while pos + 4 <= len(stream):
        rtype, size = struct.unpack("<HH", stream[pos:pos + 4])
        records.append((rtype, pos, size))
        pos += 4 + size
        if rtype == 0x000A:  # end of the globals
            break
    starts = {p: s for (t, p, s) in records if t in (0x00FC, 0x003C)}
    datatab = [stream[p + 4:p + 4 + starts[p]] for p in sorted(starts)]
    if not datatab:
        return ["no SST record"]
    sst, _ = unpack_SST_table(datatab, struct.unpack("<i", datatab[0][4:8])[0])
    ext = [r for r in records if r[0] == 0x00FF]
    if not ext:
        return ["no EXTSST record"]
    _, at, size = ext[0]
    body = stream[at + 4:at + 4 + size]
    dsst = struct.unpack("<H", body[:2])[0]
    buckets = (len(body) - 2) // 8
    if dsst < 8 or buckets != (len(sst) + dsst - 1) // dsst:
        problems.append("dsst %d with %d buckets for %d strings" % (dsst, buckets, len(sst)))
    for k in range(buckets):
        ib, cb, _ = struct.unpack("<IHH", body[2 + 8 * k:10 + 8 * k])
        record = ib - cb
        if record not in starts:
            problems.append("bucket %d: %d is not the start of an SST or CONTINUE record" % (k, record))
            continue
        nchars, flags = struct.unpack("<HB", stream[ib:ib + 3])
        expected = sst[k * dsst]
        width = 2 if flags & 1 else 1
        room = min(nchars, (record + 4 + starts[record] - ib - 3) // width)
        raw = stream[ib + 3:ib + 3 + room * width]
        text = raw.decode("utf_16_le" if width == 2 else "latin_1", errors="replace")
        if nchars != len(expected) or not expected.startswith(text):
            problems.append("bucket %d does not point at string %d" % (k, k * dsst))
    return problems


def cell_json(book, cell):
    out = {"t": cell.ctype, "v": cell.value}
    if cell.ctype == xlrd.XL_CELL_DATE:
        try:
            out["d"] = xlrd.xldate.xldate_as_datetime(cell.value, book.datemode).isoformat()
        except Exception as e:  # serials before March 1900 are ambiguous to xlrd
            out["d"] = "error: %s" % e
    xf = book.xf_list[cell.xf_index]
    if book.font_list[xf.font_index].weight >= 700:
        out["b"] = 1
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("path")
    ap.add_argument("--rows", default="")
    args = ap.parse_args()
    wanted = [int(r) for r in args.rows.split(",") if r != ""]

    log = io.StringIO()
    book = xlrd.open_workbook(args.path, formatting_info=True, logfile=log, verbosity=1)
    result = {"sheets": []}
    for sheet in book.sheets():
        widths = []
        if sheet.colinfo_map:
            for c in range(max(sheet.colinfo_map) + 1):
                info = sheet.colinfo_map.get(c)
                widths.append(info.width if info else None)
        rows = {}
        for r in (wanted if wanted else range(sheet.nrows)):
            if r < sheet.nrows:
                rows[str(r)] = [cell_json(book, c) for c in sheet.row(r)]
        result["sheets"].append({"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols,
                                 "widths": widths, "rows": rows})
    result["extsst"] = check_extsst(args.path)
    # verbosity 1 also prints plain information; keep what signals a fault
    result["log"] = "\n".join(line for line in log.getvalue().splitlines()
                               if any(w in line for w in ("WARNING", "NOTE", "ERROR", "***")))
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
