#!/usr/bin/env python3
"""Draws the program's icon MAINICON and writes it as two XPM files.

The pictures are made of rectangles and small bitmap letters in the
standard 16-colour palette, with no transparent pixels:
  32 x 32: a grey instrument panel, PRESS in yellow capitals on a dark grey
           face, a black read-out holding a dark-red bar, a row of green and
           white lamps, a silver base with white feet;
  16 x 16: a yellow "P." on an olive face above a dark-red bar and a grey
           bar, on the same silver base.

Usage: scripts/make-icons.py [OUTPUT_DIR]   (default: ui/icons)
"""
import os
import sys

# The standard 16-colour palette; one XPM character per colour.
PALETTE = {
    "black": ("#000000", "k"),
    "maroon": ("#800000", "m"),
    "green": ("#008000", "g"),
    "olive": ("#808000", "o"),
    "navy": ("#000080", "n"),
    "purple": ("#800080", "p"),
    "teal": ("#008080", "t"),
    "silver": ("#C0C0C0", "s"),
    "gray": ("#808080", "d"),
    "red": ("#FF0000", "r"),
    "lime": ("#00FF00", "l"),
    "yellow": ("#FFFF00", "y"),
    "blue": ("#0000FF", "b"),
    "fuchsia": ("#FF00FF", "f"),
    "aqua": ("#00FFFF", "a"),
    "white": ("#FFFFFF", "w"),
}

GLYPHS = {
    "P4x7": ["###.", "#..#", "#..#", "###.", "#...", "#...", "#..."],
    "R4x7": ["###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"],
    "E4x7": ["####", "#...", "#...", "###.", "#...", "#...", "####"],
    "S4x7": [".###", "#...", "#...", ".##.", "...#", "...#", "###."],
    "P4x5": ["###.", "#..#", "###.", "#...", "#..."],
}


class Canvas:
    def __init__(self, size, colour):
        self.size = size
        self.pixels = [[colour] * size for _ in range(size)]

    def rect(self, left, top, right, bottom, colour):
        """Fills the rectangle with inclusive corners."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.rect(left, top, right, top, colour)
        self.rect(left, bottom, right, bottom, colour)
        self.rect(left, top, left, bottom, colour)
        self.rect(right, top, right, bottom, colour)

    def glyph(self, name, left, top, colour):
        for dy, row in enumerate(GLYPHS[name]):
            for dx, cell in enumerate(row):
                if cell == "#":
                    self.pixels[top + dy][left + dx] = colour

    def xpm(self, name):
        used = sorted({c for row in self.pixels for c in row})
        lines = ["/* XPM */", f"static const char *{name}[] = {{",
                 f'"{self.size} {self.size} {len(used)} 1",']
        lines += [f'"{PALETTE[c][1]} c {PALETTE[c][0]}",' for c in used]
        rows = ['"' + "".join(PALETTE[c][1] for c in row) + '"' for row in self.pixels]
        lines.append(",\n".join(rows))
        lines.append("};")
        return "\n".join(lines) + "\n"


def large_icon():
    c = Canvas(32, "black")
    # Panel: silver with a bevel, black outline.
    c.rect(0, 0, 31, 22, "silver")
    c.frame(0, 0, 31, 22, "black")
    c.rect(1, 1, 30, 1, "white")
    c.rect(1, 1, 1, 21, "white")
    c.rect(1, 21, 30, 21, "gray")
    c.rect(30, 1, 30, 21, "gray")
    # Face with the word.
    c.rect(2, 2, 29, 10, "gray")
    for i, letter in enumerate("PRESS"):
        c.glyph(letter + "4x7", 4 + 5 * i, 3, "yellow")
    # Read-out with its bar.
    c.rect(3, 12, 28, 17, "black")
    c.rect(5, 14, 19, 15, "maroon")
    # Lamps.
    for i, x in enumerate(range(5, 27, 4)):
        c.rect(x, 19, x + 1, 20, "green" if i % 2 == 0 else "white")
    # Base and feet.
    c.rect(0, 23, 31, 26, "silver")
    c.rect(0, 23, 31, 23, "white")
    c.rect(0, 26, 31, 26, "gray")
    c.rect(3, 27, 7, 30, "white")
    c.rect(24, 27, 28, 30, "white")
    return c


def small_icon():
    c = Canvas(16, "black")
    c.rect(1, 1, 14, 7, "olive")
    c.glyph("P4x5", 5, 2, "yellow")
    c.rect(10, 6, 10, 6, "yellow")
    c.rect(1, 9, 14, 12, "silver")
    c.rect(2, 10, 13, 10, "maroon")
    c.rect(2, 12, 13, 12, "gray")
    c.rect(0, 14, 15, 14, "silver")
    c.rect(2, 15, 4, 15, "white")
    c.rect(11, 15, 13, 15, "white")
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("ui", "icons")
    os.makedirs(out, exist_ok=True)
    for file_name, symbol, canvas in (("mainicon32.xpm", "mainicon32", large_icon()),
                                      ("mainicon16.xpm", "mainicon16", small_icon())):
        with open(os.path.join(out, file_name), "w", encoding="ascii") as f:
            f.write(canvas.xpm(symbol))


if __name__ == "__main__":
    main()
