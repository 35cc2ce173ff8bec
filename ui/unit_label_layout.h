// Where the unit labels beside the fields go, from the measures of the font
// that is really used. The designed positions fit one font only; another
// Japanese font is wider or taller, and fixed positions then cut letters or
// run one label into the next. Free of Qt: the caller measures the texts.
//
// A line's first label keeps its designed left edge and baseline (in a
// face with a taller ascent its box moves up by the difference). Each following
// piece of the line ("2" of mmH2O, raised "-2" of kg·cm-2, "OA]", "A]")
// starts where the text before it ends, at the designed height relative to
// the line. A row whose labels would run past their column (into the next
// field or past the window's edge), into each other, or up to the row
// above without a pixel between, is laid out again a pixel smaller, down
// to kSmallestLabelPixels.
//
//   std::vector<PlacedLabel> labels = LayOutUnitLabels(measureWithQt);
//   // {name "kgcm2ALabel", pixels 12, box {127,186,36,13}, text {127,186,35,13}, ink ...}
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace manovo2 {

// A row that still does not fit at this size stays at it.
inline constexpr int kSmallestLabelPixels = 7;

// The measures of one text at one pixel size, relative to its pen origin
// on the baseline (y grows downwards, so the ascent line is at -ascent).
// The ink box is where glyphs really paint; right and bottom exclusive.
struct TextMeasure {
  int advance = 0;
  int ascent = 0;
  int descent = 0;
  int inkLeft = 0;
  int inkTop = 0;
  int inkRight = 0;
  int inkBottom = 0;
};

using MeasureText = std::function<TextMeasure(std::string_view text, int pixels)>;

struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }   // exclusive
  int Bottom() const { return top + height; }  // exclusive
  bool Intersects(const Box& other) const;
  bool Touches(const Box& other) const;  // intersects, or no pixel between
  bool Contains(const Box& other) const;
};

struct PlacedLabel {
  std::string_view name;  // "TorrALabel", "mmH2OASubscript", ...: see control_table.h
  int pixels = 0;         // character height
  // The label's box holds both the text's line and its ink, which may
  // stick out of the line on either side.
  Box box;
  // The text's line: from the pen origin, the advance wide and from the
  // ascent line to the descent line.
  Box text;
  Box ink;  // in the window's client area
};

// Every unit label of the main window, in the order of the control table.
std::vector<PlacedLabel> LayOutUnitLabels(const MeasureText& measure);

}  // namespace manovo2
