#include "ui/unit_label_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "core/units.h"
#include "ui/control_table.h"

namespace manovo2 {

bool Box::Intersects(const Box& other) const {
  if (width <= 0 || height <= 0 || other.width <= 0 || other.height <= 0) return false;
  return left < other.Right() && other.left < Right() && top < other.Bottom() && other.top < Bottom();
}

bool Box::Touches(const Box& other) const { return Box{left - 1, top - 1, width + 2, height + 2}.Intersects(other); }

bool Box::Contains(const Box& other) const {
  if (other.width <= 0 || other.height <= 0) return true;
  return left <= other.left && other.Right() <= Right() && top <= other.top && other.Bottom() <= Bottom();
}

namespace {

// Ink must end before these x: one pixel clear of the right column's fields
// (x 189) and of the window's right edge.
constexpr int kLeftColumnEnd = 188;
constexpr int kRightColumnEnd = kClientWidth - 1;
// Nothing of a label may reach the rule under the last row.
constexpr int kLabelsBottom = 207;

struct PieceLayout {
  const ControlLayout* label = nullptr;  // nullptr ends the line
  int gapBefore = 0;                     // pixels after the end of the text before it
};

using LineLayout = std::array<PieceLayout, 3>;

struct RowLayout {
  int columnEnd = 0;
  std::array<LineLayout, 2> lines{};  // the second line is empty in a one-line row
};

// The subscript "2" starts one pixel after "[mmH"; every other piece right
// where the text before it ends.
int GapBefore(UnitPart part) { return part == UnitPart::kSubscript ? 1 : 0; }

// The unit labels of the field of `tag`: its pieces side by side in reading
// order, and the second line below ([TorrA] above [mmHgA]).
RowLayout FieldRow(int tag, int columnEnd) {
  RowLayout row;
  row.columnEnd = columnEnd;
  std::size_t onLine = 0;
  for (const ControlLayout* piece : UnitLabelsOf(tag)) {
    if (piece->part == UnitPart::kSecondLine) {
      row.lines[1][0] = {piece, 0};
    } else {
      row.lines[0].at(onLine++) = {piece, GapBefore(piece->part)};
    }
  }
  return row;
}

// Top to bottom in each column, left column first.
std::vector<RowLayout> Rows() {
  std::vector<RowLayout> rows;
  for (std::size_t column = 0; column < 2; ++column) {
    for (const auto& screenRow : kScreenRows) {
      rows.push_back(FieldRow(screenRow[column], column == 0 ? kLeftColumnEnd : kRightColumnEnd));
    }
  }
  return rows;
}

int DesignedPixels(const ControlLayout& control) {
  return control.fontPixels == kWindowFont ? kWindowFontPixels : control.fontPixels;
}

// The designed tops put a line's baseline this far below them: the ascent
// of the face the layout was drawn for, nine tenths of the character height
// rounded (Monapo's ascents are the same). A face with a taller ascent
// still stands on the designed baseline, level with the field's text.
int DesignedAscent(int pixels) { return static_cast<int>(std::lround(pixels * 0.9)); }

int Shrunk(int designedPixels, int step) { return std::max(designedPixels - step, kSmallestLabelPixels); }

// A text with its pen origin at (penX, baseline).
PlacedLabel Place(std::string_view name, int pixels, const TextMeasure& m, int penX, int baseline) {
  const int lineTop = baseline - m.ascent;
  const bool hasInk = m.inkRight > m.inkLeft && m.inkBottom > m.inkTop;
  const int left = hasInk ? std::min(penX, penX + m.inkLeft) : penX;
  const int right = hasInk ? std::max(penX + m.advance, penX + m.inkRight) : penX + m.advance;
  const int top = hasInk ? std::min(lineTop, baseline + m.inkTop) : lineTop;
  const int bottom = hasInk ? std::max(baseline + m.descent, baseline + m.inkBottom) : baseline + m.descent;
  PlacedLabel placed;
  placed.name = name;
  placed.pixels = pixels;
  placed.box = {left, top, right - left, bottom - top};
  placed.text = {penX, lineTop, m.advance, m.ascent + m.descent};
  placed.ink = {penX + m.inkLeft, baseline + m.inkTop, m.inkRight - m.inkLeft, m.inkBottom - m.inkTop};
  return placed;
}

void LayOutLine(const LineLayout& line, int step, const MeasureText& measure, std::vector<PlacedLabel>& out) {
  const ControlLayout& first = *line[0].label;
  const int firstPixels = DesignedPixels(first);
  // The line keeps its designed baseline at every size, so a smaller row
  // still reads level with its field.
  const int baseline = first.top + DesignedAscent(firstPixels);
  const int pixels = Shrunk(firstPixels, step);
  const double scale = static_cast<double>(pixels) / firstPixels;
  int penX = first.left;
  bool firstPiece = true;
  int textEnd = 0;   // where the text before ends: past its advance and its ink
  int inkRight = 0;  // where the ink before ends
  for (const PieceLayout& piece : line) {
    if (piece.label == nullptr) break;
    const ControlLayout& designed = *piece.label;
    const int designedPixels = DesignedPixels(designed);
    // A raised or lowered piece keeps its designed height over the line's
    // baseline, scaled with the row.
    const int designedShift = designed.top + DesignedAscent(designedPixels) - baseline;
    const int pieceBaseline = baseline + static_cast<int>(std::lround(designedShift * scale));
    const int piecePixels = Shrunk(designedPixels, step);
    const TextMeasure m = measure(designed.text, piecePixels);
    if (!firstPiece) {
      // A glyph that reaches left of its pen must not reach into the text before.
      penX = std::max(textEnd + piece.gapBefore, inkRight - m.inkLeft);
    }
    out.push_back(Place(ObjectName(designed), piecePixels, m, penX, pieceBaseline));
    textEnd = std::max(penX + m.advance, out.back().ink.Right());
    inkRight = out.back().ink.Right();
    firstPiece = false;
  }
}

using RowLines = std::vector<std::vector<PlacedLabel>>;

RowLines LayOutRow(const RowLayout& row, int step, const MeasureText& measure) {
  RowLines lines;
  for (const LineLayout& line : row.lines) {
    if (line[0].label == nullptr) continue;
    lines.emplace_back();
    LayOutLine(line, step, measure, lines.back());
  }
  return lines;
}

// The pieces of one line may meet; anything else keeps a pixel between,
// or two lines read as one smudge.
bool Fits(const RowLines& lines, int columnEnd, const std::vector<Box>& inkAbove) {
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (std::size_t i = 0; i < lines[line].size(); ++i) {
      const Box& ink = lines[line][i].ink;
      if (ink.Right() > columnEnd || ink.top < 0 || ink.Bottom() > kLabelsBottom) return false;
      for (std::size_t j = i + 1; j < lines[line].size(); ++j) {
        if (ink.Intersects(lines[line][j].ink)) return false;
      }
      for (std::size_t other = line + 1; other < lines.size(); ++other) {
        for (const PlacedLabel& below : lines[other]) {
          if (ink.Touches(below.ink)) return false;
        }
      }
      for (const Box& above : inkAbove) {
        if (ink.Touches(above)) return false;
      }
    }
  }
  return true;
}

bool AtSmallest(const RowLines& lines) {
  for (const auto& line : lines) {
    for (const PlacedLabel& label : line) {
      if (label.pixels != kSmallestLabelPixels) return false;
    }
  }
  return true;
}

int ControlIndex(std::string_view name) {
  for (std::size_t i = 0; i < kControlTable.size(); ++i) {
    if (ObjectName(kControlTable[i]) == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::vector<PlacedLabel> LayOutUnitLabels(const MeasureText& measure) {
  std::vector<PlacedLabel> all;
  std::map<int, std::vector<Box>> inkByColumn;
  for (const RowLayout& row : Rows()) {
    std::vector<Box>& inkAbove = inkByColumn[row.columnEnd];
    RowLines lines;
    for (int step = 0;; ++step) {
      lines = LayOutRow(row, step, measure);
      if (Fits(lines, row.columnEnd, inkAbove) || AtSmallest(lines)) break;
    }
    for (const auto& line : lines) {
      for (const PlacedLabel& label : line) {
        inkAbove.push_back(label.ink);
        all.push_back(label);
      }
    }
  }
  std::sort(all.begin(), all.end(),
            [](const PlacedLabel& a, const PlacedLabel& b) { return ControlIndex(a.name) < ControlIndex(b.name); });
  return all;
}

}  // namespace manovo2
