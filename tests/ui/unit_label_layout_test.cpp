// The unit-label layout over made-up fonts whose measures are simple
// multiples of the pixel size, so each case shows one rule plainly.
#include "ui/unit_label_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "ui/control_table.h"

namespace manovo2 {
namespace {

// Every character `widthPerPixel` x pixels wide; ink fills the advance,
// shifted by `inkShift` pixels, from the cap line to one row below the
// baseline.
MeasureText FakeFont(double widthPerPixel, int inkShift = 0, double ascentPerPixel = 0.9) {
  return [widthPerPixel, inkShift, ascentPerPixel](std::string_view text, int pixels) {
    int characters = 0;
    for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;  // UTF-8 lead bytes
    const int advance = static_cast<int>(std::lround(characters * widthPerPixel * pixels));
    const int ascent = static_cast<int>(std::lround(pixels * ascentPerPixel));
    const int descent = static_cast<int>(std::lround(pixels * 0.2));
    return TextMeasure{advance, ascent, descent, inkShift, 2 - ascent, advance + inkShift, 1};
  };
}

const ControlLayout& Designed(std::string_view name) {
  for (const ControlLayout& control : kControlTable) {
    if (ObjectName(control) == name) return control;
  }
  throw std::logic_error("no such control");
}

std::map<std::string, PlacedLabel> ByName(const std::vector<PlacedLabel>& labels) {
  std::map<std::string, PlacedLabel> named;
  for (const PlacedLabel& label : labels) named.emplace(std::string(label.name), label);
  return named;
}

int ColumnEnd(const PlacedLabel& label) { return label.text.left < 189 ? 188 : kClientWidth - 1; }

TEST(UnitLabelLayoutTest, NarrowFontKeepsTheDesignedSizesAndLineStarts) {
  const auto labels = ByName(LayOutUnitLabels(FakeFont(0.45)));
  ASSERT_EQ(labels.size(), 28u);
  for (const char* start :
       {"TorrALabel", "mmHgALabel", "mmH2OALabel", "kgcm2ALabel", "mmH2OGLabel", "kgcm2GLabel", "PaALabel"}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(labels.at(start).text.left, Designed(start).left);
    EXPECT_EQ(labels.at(start).text.top, Designed(start).top);
    EXPECT_EQ(labels.at(start).pixels, 12);
  }
  // "2" one pixel after "[mmH", "OA]" right after "2"; the raised "-2" right
  // after "[kg・cm", 7 pixels higher, "A]" back on the line after it.
  EXPECT_EQ(labels.at("mmH2OASubscript").text.left, labels.at("mmH2OALabel").text.Right() + 1);
  EXPECT_EQ(labels.at("mmH2OASuffix").text.left, labels.at("mmH2OASubscript").text.Right());
  EXPECT_EQ(labels.at("kgcm2AExponent").text.left, labels.at("kgcm2ALabel").text.Right());
  EXPECT_EQ(labels.at("kgcm2AExponent").text.top, Designed("kgcm2AExponent").top);
  EXPECT_EQ(labels.at("kgcm2ASuffix").text.left, labels.at("kgcm2AExponent").text.Right());
  EXPECT_EQ(labels.at("kgcm2ASuffix").text.top, labels.at("kgcm2ALabel").text.top);
  EXPECT_EQ(labels.at("mmH2OASubscript").pixels, 10);
  EXPECT_EQ(labels.at("kgcm2AExponent").pixels, 11);
}

TEST(UnitLabelLayoutTest, OnlyRowsTooWideForTheirColumnGetSmaller) {
  const auto labels = ByName(LayOutUnitLabels(FakeFont(0.7)));
  for (const auto& [name, label] : labels) {
    SCOPED_TRACE(name);
    EXPECT_LE(label.ink.Right(), ColumnEnd(label));
    EXPECT_TRUE(label.box.Contains(label.ink));
  }
  // "[kg・cm-2A]" is 10 characters: 84 pixels at 12, so it shrinks; the
  // pieces of a row shrink together; "[PaA]" (42 pixels) stays.
  EXPECT_LT(labels.at("kgcm2ALabel").pixels, 12);
  EXPECT_EQ(labels.at("kgcm2AExponent").pixels, labels.at("kgcm2ALabel").pixels - 1);
  EXPECT_EQ(labels.at("kgcm2ASuffix").pixels, labels.at("kgcm2ALabel").pixels);
  EXPECT_EQ(labels.at("PaALabel").pixels, 12);
  EXPECT_EQ(labels.at("PaGLabel").pixels, 12);
}

TEST(UnitLabelLayoutTest, ATallerAscentKeepsTheDesignedBaseline) {
  // Ascent 14 at 12 pixels where the layout was drawn for 11: the text's
  // line starts 3 pixels higher, so the letters stand where they were drawn.
  const auto labels = ByName(LayOutUnitLabels(FakeFont(0.45, 0, 1.15)));
  EXPECT_EQ(labels.at("PaALabel").text.top, Designed("PaALabel").top - 3);
  EXPECT_EQ(labels.at("PaALabel").text.left, Designed("PaALabel").left);
  EXPECT_EQ(labels.at("kgcm2ALabel").text.top, Designed("kgcm2ALabel").top - 3);
  // The raised "-2" (11 pixels, ascent 13 where 10 was drawn) keeps its
  // height over the line.
  EXPECT_EQ(labels.at("kgcm2AExponent").text.top, Designed("kgcm2AExponent").top - 3);
}

TEST(UnitLabelLayoutTest, AFontTooWideForAnySizeStopsAtTheSmallest) {
  for (const PlacedLabel& label : LayOutUnitLabels(FakeFont(3.0))) {
    EXPECT_EQ(label.pixels, kSmallestLabelPixels) << label.name;
  }
}

TEST(UnitLabelLayoutTest, InkLeftOfThePenWidensTheBoxAndPushesThePieceRight) {
  const auto labels = ByName(LayOutUnitLabels(FakeFont(0.45, -1)));
  const PlacedLabel& suffix = labels.at("kgcm2ASuffix");  // "A]" after the raised "-2"
  EXPECT_EQ(suffix.box.left, suffix.ink.left);
  EXPECT_EQ(suffix.text.left - suffix.box.left, 1);
  EXPECT_GE(suffix.ink.left, labels.at("kgcm2AExponent").ink.Right());
  EXPECT_EQ(labels.at("TorrALabel").text.left, 127);  // a line start keeps its place
  EXPECT_TRUE(labels.at("TorrALabel").box.Contains(labels.at("TorrALabel").ink));
}

}  // namespace
}  // namespace manovo2
