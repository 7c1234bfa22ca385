#!/usr/bin/python3
"""True size on paper: a 10 mm grid, 1000 mm x 700 mm, tiled with mosarq-tile
onto A4 and Letter, portrait and landscape (and once through the CUPS PDF
queue when one answers). Every page is rasterised with pdftoppm and every
grid line is measured against where it belongs: the printable area's corner
plus its position in the picture minus the page's origin.

usage: bench/output_truesize.py BUILD_DIR [--dpi 300] [--cups]
"""
import argparse, glob, os, subprocess, sys, tempfile, time
import numpy as np
from PIL import Image, ImageDraw

PX_PER_MM = 10
GRID = 10.0
CENTRE = 0.1   # lines are 2 px wide from each 10 mm mark

def make_grid(path, w_mm, h_mm):
    w, h = int(w_mm * PX_PER_MM), int(h_mm * PX_PER_MM)
    a = np.full((h, w), 255, np.uint8)
    a[:, [x for x in range(w) if x % 100 < 2]] = 0
    a[[y for y in range(h) if y % 100 < 2], :] = 0
    Image.fromarray(a).convert("1").save(path)

def runs(line, dpi):
    dark = np.concatenate(([False], line < 128, [False]))
    d = np.diff(dark.astype(np.int8))
    starts, ends = np.where(d == 1)[0], np.where(d == -1)[0]
    return (starts + ends) / 2.0 / dpi * 25.4

def measure(pdf, layout, dpi):
    """Returns (max error mm, lines measured, pages)."""
    pw, ph, mx, my, cols, rows, w, h, _ = layout
    worst, count = 0.0, 0
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), pdf, os.path.join(tmp, "p")], check=True)
        files = sorted(glob.glob(os.path.join(tmp, "p*.pgm")))
        for idx, f in enumerate(files):
            img = np.asarray(Image.open(f))
            if (img.shape[1] > img.shape[0]) != (layout_paper_landscape(layout)):
                img = np.rot90(img, 1)
            j, k = divmod(idx, cols)
            ox, oy = k * pw, j * ph
            shown_w, shown_h = min(pw, w - ox), min(ph, h - oy)
            for vertical in (True, False):
                origin, shown, margin = (ox, shown_w, mx) if vertical else (oy, shown_h, my)
                cross_o, cross_m, cross_shown = (oy, my, shown_h) if vertical else (ox, mx, shown_w)
                for cell in np.arange(np.floor(cross_o / GRID) * GRID + GRID * 0.5, cross_o + cross_shown, GRID * 7):
                    at_mm = cell - cross_o
                    if at_mm < 1 or at_mm > cross_shown - 1:
                        continue
                    at = int(round((cross_m + at_mm) / 25.4 * dpi))
                    line = img[at, :] if vertical else img[:, at]
                    found = [c for c in runs(line, dpi) if margin + 0.3 < c < margin + shown - 0.3]
                    expected = [margin + p - origin for p in np.arange(CENTRE, w if vertical else h, GRID)
                                if 0.3 < p - origin < shown - 0.3]
                    if len(found) != len(expected):
                        raise SystemExit(f"{pdf}: page {idx+1}: {len(found)} lines found, {len(expected)} expected")
                    for a, b in zip(found, expected):
                        worst = max(worst, abs(a - b))
                        count += 1
    return worst, count, len(files)

def layout_paper_landscape(layout):
    return layout[8]

def tile(build, pic, pdf, paper, landscape, printer=None):
    args = [os.path.join(build, "bin", "mosarq-tile"), pic, "--width", "1000mm", "--paper", paper]
    if landscape:
        args.append("--landscape")
    args += ["--printer", printer] if printer else ["--pdf", pdf]
    t = time.time()
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return out, time.time() - t

PAPERS = {"A4": (210.0, 297.0), "Letter": (215.9, 279.4)}

def area(out):
    # "printable area W x H mm at MX, MY mm on paper ..."
    import re
    m = re.search(r"printable area ([\d.]+) x ([\d.]+) mm at ([\d.]+), ([\d.]+) mm", out)
    return tuple(float(g) for g in m.groups())

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--dpi", type=int, default=300)
    ap.add_argument("--cups", action="store_true")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        pic = os.path.join(tmp, "grid.png")
        make_grid(pic, 1000, 700)
        for paper, (pw0, ph0) in PAPERS.items():
            for landscape in (False, True):
                pdf = os.path.join(tmp, f"{paper}{landscape}.pdf")
                out, secs = tile(a.build, pic, pdf, paper, landscape)
                pw, ph, mx, my = area(out)
                cols, rows = int(np.ceil(1000 / pw)), int(np.ceil(700 / ph))
                worst, n, pages = measure(pdf, (pw, ph, mx, my, cols, rows, 1000.0, 700.0, landscape), a.dpi)
                print(f"{paper:6} {'landscape' if landscape else 'portrait ':9}  {out.split(chr(10))[0]:30} "
                      f"{n:5} line crossings, worst {worst:.3f} mm  ({secs:.2f} s to tile)")
        if a.cups:
            spool = os.environ.get("MOSARQ_CUPS_PDF_DIR", "/var/spool/cups-pdf/MosarqPDF")
            for f in glob.glob(os.path.join(spool, "grid*.pdf")):
                os.remove(f)
            out, secs = tile(a.build, pic, None, "A4", False, printer="MosarqPDF")
            for _ in range(600):
                got = glob.glob(os.path.join(spool, "grid*.pdf"))
                if got and b"MosarqPDF" not in subprocess.run(["lpstat", "-o"], capture_output=True).stdout:
                    break
                time.sleep(0.1)
            pw, ph, mx, my = area(out)
            worst, n, pages = measure(got[0], (pw, ph, mx, my, int(np.ceil(1000 / pw)), int(np.ceil(700 / ph)),
                                               1000.0, 700.0, False), a.dpi)
            print(f"CUPS   A4 portrait  {out.split(chr(10))[0]:30} {n:5} line crossings, worst {worst:.3f} mm")

if __name__ == "__main__":
    main()
