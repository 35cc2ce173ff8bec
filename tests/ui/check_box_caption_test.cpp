// The cheap caption width must be the box's own size hint, in the window's
// font and in others, with a caption the face holds and one it does not.
#include <QCheckBox>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/check_box_caption.h"
#include "ui/main_window_font.h"
#include "ui/texts.h"

namespace manovo2 {
namespace {

struct CaptionCase {
  const char* caption;
  int pixels;
  bool checked;
};

const CaptionCase kCaptions[] = {
    {"指数形式で表示", 12, false},
    {"指数部の+符号を表示", 12, true},
    {"指数部のゼロ・サプレス", 12, false},
    {"Show &exponent", 12, false},  // a mnemonic, drawn without its "&"
    {"指数部のゼロ・サプレス", 9, false},
    {"指数部のゼロ・サプレス", 20, true},
    {"", 12, false},
    {"表示 \U0001F600 \u0F00 \u16A0", 12, false},  // characters the Japanese face lacks
};

TEST(CheckBoxWidthHintTest, EqualsTheBoxsOwnHint) {
  InstallWindowFontSubstitutes();
  for (const CaptionCase& test : kCaptions) {
    SCOPED_TRACE(std::string(test.caption) + " at " + std::to_string(test.pixels));
    QWidget window;
    window.setFont(WindowFont(test.pixels));
    auto* measured = new QCheckBox(QString::fromUtf8(test.caption), &window);
    measured->setChecked(test.checked);
    auto* reference = new QCheckBox(QString::fromUtf8(test.caption), &window);
    reference->setChecked(test.checked);
    const int width = CheckBoxWidthHint(*measured);
    EXPECT_EQ(width, reference->sizeHint().width());
    EXPECT_EQ(width, measured->sizeHint().width());
  }
}

TEST(CheckBoxWidthHintTest, FollowsAFontSetOnTheBox) {
  InstallWindowFontSubstitutes();
  QWidget window;
  window.setFont(WindowFont(12));
  auto* box = new QCheckBox(QString::fromUtf8(texts::kShowExpZeroSuppressCaption), &window);
  QFont larger = WindowFont(16);
  larger.setBold(true);
  box->setFont(larger);
  EXPECT_EQ(CheckBoxWidthHint(*box), box->sizeHint().width());
}

}  // namespace
}  // namespace manovo2
