#!/usr/bin/env python3
"""Lists the pictures that differ between two galleries (scripts/gallery.sh output folders).

    gallery_diff.py BASE_DIR TREE_DIR [TOLERANCE]

Walks every PNG under both folders and prints one line a picture that is not the same in both:
    changed  font10/Household_BudView.png  1234 pixels, within x 10-200, y 30-90
    changed  font18/x.png  sizes differ: 800x600x3 and 810x600x3
    only-base / only-tree  <path>
Pictures with the same bytes are the same; others are read and compared pixel by pixel
(png_diff.py, TOLERANCE per channel, default 0). A summary by folder follows. Exit status 1 when
any picture differs, else 0.
"""
import filecmp
import os
import sys
from collections import Counter
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_diff import read_png  # noqa: E402


def pngs(top):
    found = set()
    for folder, _, files in os.walk(top):
        for name in files:
            if name.lower().endswith('.png'):
                found.add(os.path.relpath(os.path.join(folder, name), top))
    return found


def compare(args):
    base, tree, rel, tolerance = args
    a, b = os.path.join(base, rel), os.path.join(tree, rel)
    if filecmp.cmp(a, b, shallow=False):
        return rel, None
    try:
        wa, ha, ca, ra = read_png(a)
        wb, hb, cb, rb = read_png(b)
    except ValueError as error:
        return rel, f'unreadable: {error}'
    if (wa, ha, ca) != (wb, hb, cb):
        return rel, f'sizes differ: {wa}x{ha}x{ca} and {wb}x{hb}x{cb}'
    count, box = 0, None
    for y in range(ha):
        if ra[y] == rb[y]:
            continue
        for x in range(wa):
            pa, pb = ra[y][x * ca:(x + 1) * ca], rb[y][x * ca:(x + 1) * ca]
            if any(abs(p - q) > tolerance for p, q in zip(pa, pb)):
                count += 1
                box = (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)) if box else (x, y, x, y)
    if not count:
        return rel, None
    return rel, f'{count} pixels, within x {box[0]}-{box[2]}, y {box[1]}-{box[3]}'


def main():
    base, tree = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    in_base, in_tree = pngs(base), pngs(tree)
    both = sorted(in_base & in_tree)
    summary = Counter()
    lines = []
    with ProcessPoolExecutor() as pool:
        for rel, what in pool.map(compare, [(base, tree, r, tolerance) for r in both], chunksize=8):
            if what:
                lines.append(f'changed  {rel}  {what}')
                summary[os.path.dirname(rel) or '.'] += 1
    for rel in sorted(in_base - in_tree):
        lines.append(f'only-base  {rel}')
        summary[os.path.dirname(rel) or '.'] += 1
    for rel in sorted(in_tree - in_base):
        lines.append(f'only-tree  {rel}')
        summary[os.path.dirname(rel) or '.'] += 1
    for line in lines:
        print(line)
    print(f'summary: {len(both)} pictures in both, {len(lines)} differ '
          f'({len(in_base - in_tree)} only in base, {len(in_tree - in_base)} only in tree)')
    for folder, count in sorted(summary.items()):
        print(f'  {folder}: {count}')
    return 1 if lines else 0


if __name__ == '__main__':
    sys.exit(main())
