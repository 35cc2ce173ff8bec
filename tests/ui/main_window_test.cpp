// The main window against its designed layout: every control's name, place,
// size, tag, text and font; the window frame, font and icon; the Tab order;
// the menus and their check marks.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/window_test_support.h"
#include "ui/control_table.h"
#include "ui/main_window_font.h"
#include "ui/qt_translations.h"

namespace manovo2 {
namespace {

using testing_support::ShownWindowTest;

// Kinds: L label, R rule, E edit box, C check box.
struct ExpectedControl {
  // The object name, and the key for the lookup. The layout test wants exactly one widget under
  // the window with this name, so a duplicate fails just as a missing one does.
  const char* name;
  // Picks the type check in IsKind and the size rule in the layout test. It also decides whether
  // the tag and the focus policy are looked at.
  char kind;
  // Left and top count from the central widget's corner, not from the window's, so the height of
  // the menu bar does not enter into them.
  int left;
  int top;
  int width;
  int height;
  // Compared for 'E' rows alone, and in both directions: the field carries the tag, and the window
  // finds that same field by it.
  int tag;  // 0: none
  const char* text;
  // The size asked for in the control's font, not the size the system settled on. The rule carries
  // 12 as well, though it shows no text.
  int fontPixels;
};

// Written out again here, not taken from the window's own table, so that a
// slip in that table shows.
const ExpectedControl kExpectedControls[] = {
    {"TorrALabel", 'L', 127, 2, 37, 12, 0, "[TorrA]", 12},
    {"hPaALabel", 'L', 127, 54, 35, 12, 0, "[hPaA]", 12},
    {"psiALabel", 'L', 127, 120, 31, 12, 0, "[psiA]", 12},
    {"mmH2OALabel", 'L', 127, 142, 30, 12, 0, "[mmH", 12},
    {"atmALabel", 'L', 127, 164, 35, 12, 0, "[atmA]", 12},
    {"TorrGLabel", 'L', 312, 2, 37, 12, 0, "[TorrG]", 12},
    {"hPaGLabel", 'L', 312, 54, 35, 12, 0, "[hPaG]", 12},
    {"psiGLabel", 'L', 312, 120, 31, 12, 0, "[psiG]", 12},
    {"mmH2OGLabel", 'L', 312, 142, 30, 12, 0, "[mmH", 12},
    {"atmGLabel", 'L', 312, 164, 35, 12, 0, "[atmG]", 12},
    {"mmH2OASubscript", 'L', 158, 144, 5, 10, 0, "2", 10},
    {"mmH2OASuffix", 'L', 163, 142, 20, 12, 0, "OA]", 12},
    {"mmH2OGSubscript", 'L', 343, 144, 5, 10, 0, "2", 10},
    {"mmH2OGSuffix", 'L', 348, 142, 20, 12, 0, "OG]", 12},
    {"kPaALabel", 'L', 127, 76, 35, 12, 0, "[kPaA]", 12},
    {"MPaALabel", 'L', 127, 98, 38, 12, 0, "[MPaA]", 12},
    {"kPaGLabel", 'L', 312, 76, 35, 12, 0, "[kPaG]", 12},
    {"MPaGLabel", 'L', 312, 98, 38, 12, 0, "[MPaG]", 12},
    {"PaALabel", 'L', 127, 32, 29, 12, 0, "[PaA]", 12},
    {"PaGLabel", 'L', 312, 32, 29, 12, 0, "[PaG]", 12},
    {"kgcm2ALabel", 'L', 127, 186, 37, 12, 0, "[kg・cm", 12},
    {"kgcm2ASuffix", 'L', 169, 186, 12, 12, 0, "A]", 12},
    {"kgcm2AExponent", 'L', 159, 179, 12, 11, 0, "-2", 11},
    {"kgcm2GLabel", 'L', 312, 186, 37, 12, 0, "[kg・cm", 12},
    {"kgcm2GExponent", 'L', 343, 179, 12, 11, 0, "-2", 11},
    {"kgcm2GSuffix", 'L', 353, 186, 12, 12, 0, "G]", 12},
    {"Rule", 'R', 6, 207, 361, 1, 0, "", 12},
    {"mmHgALabel", 'L', 127, 14, 48, 12, 0, "[mmHgA]", 12},
    {"mmHgGLabel", 'L', 312, 14, 48, 12, 0, "[mmHgG]", 12},
    {"TorrAField", 'E', 5, 4, 121, 20, 1, "0", 12},
    {"hPaAField", 'E', 5, 48, 121, 20, 2, "0", 12},
    {"psiAField", 'E', 5, 114, 121, 20, 5, "0", 12},
    {"mmH2OAField", 'E', 5, 136, 121, 20, 6, "0", 12},
    {"atmAField", 'E', 5, 158, 121, 20, 7, "0", 12},
    {"TorrGField", 'E', 189, 4, 121, 20, 8, "0", 12},
    {"hPaGField", 'E', 189, 48, 121, 20, 9, "0", 12},
    {"psiGField", 'E', 189, 114, 121, 20, 12, "0", 12},
    {"mmH2OGField", 'E', 189, 136, 121, 20, 13, "0", 12},
    {"atmGField", 'E', 189, 158, 121, 20, 14, "0", 12},
    {"kPaAField", 'E', 5, 70, 121, 20, 3, "0", 12},
    {"MPaAField", 'E', 5, 92, 121, 20, 4, "0", 12},
    {"kPaGField", 'E', 189, 70, 121, 20, 10, "0", 12},
    {"MPaGField", 'E', 189, 92, 121, 20, 11, "0", 12},
    {"PaAField", 'E', 5, 26, 121, 20, 15, "0", 12},
    {"PaGField", 'E', 189, 26, 121, 20, 16, "0", 12},
    {"kgcm2AField", 'E', 5, 180, 121, 20, 17, "0", 12},
    {"kgcm2GField", 'E', 189, 180, 121, 20, 18, "0", 12},
    {"ShowExpFormat", 'C', 5, 213, 108, 17, 0, "指数形式で表示", 12},
    {"ShowExpPlusSign", 'C', 125, 213, 140, 17, 0, "指数部の+符号を表示", 12},
    {"ShowExpZeroSuppress", 'C', 125, 233, 144, 17, 0, "指数部のゼロ・サプレス", 12},
};

// Labels take the size of their text in the font in use; with the
// substitute face that stays within a few pixels of the designed size.
constexpr int kLabelSizeSlack = 2;
// A piece that follows another on its line ("2", "OA]", "-2", "A]") starts
// where the text before it ends in the font in use, which in the substitute
// face is a few pixels from the designed place; a line's first label keeps
// its designed place.
constexpr int kFollowingPieceSlack = 6;
// Names listed here get the slack in x only; their top must still match exactly. The spelling must
// agree with the table above, since a name that matches no row leaves its piece under the exact
// check.
const std::set<std::string> kFollowingPieces{"mmH2OASubscript", "mmH2OASuffix",   "mmH2OGSubscript", "mmH2OGSuffix",
                                             "kgcm2ASuffix",    "kgcm2AExponent", "kgcm2GExponent",  "kgcm2GSuffix"};

// The literals hold Japanese text and "・" as UTF-8, so they are decoded explicitly before being
// compared with a QString.
QString Q(const char* text) { return QString::fromUtf8(text); }

// Tries each text-bearing type in turn. The rule matches none and gives a null QString, which Qt
// treats as equal to the "" in its table row.
QString TextOf(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
  if (const auto* box = qobject_cast<const QCheckBox*>(&control)) return box->text();
  return {};
}

bool IsKind(const QWidget& control, char kind) {
  switch (kind) {
    case 'L': return qobject_cast<const QLabel*>(&control) != nullptr;
    case 'E': return qobject_cast<const QLineEdit*>(&control) != nullptr;
    case 'C': return qobject_cast<const QCheckBox*>(&control) != nullptr;
    default:  // the rule: a plain widget that draws a black line
      // A cast to QWidget would succeed for every control, so the rule is recognised by its exact
      // class instead. The fill flag matters as much as the colour: without it a child widget does
      // not paint its palette's window colour, and the line would not be seen.
      return control.metaObject() == &QWidget::staticMetaObject && control.autoFillBackground() &&
             control.palette().color(QPalette::Window) == Qt::black;
  }
}

using MainWindowLayoutTest = ShownWindowTest;

// Takes the table row by row. EXPECT failures are collected across all rows, but a name that is
// not found exactly once ends the test there, because the rows after it are reached only through
// the same loop.
TEST_F(MainWindowLayoutTest, EveryControlAsDesigned) {
  const QWidget* client = Window().centralWidget();
  for (const ExpectedControl& want : kExpectedControls) {
    SCOPED_TRACE(want.name);
    // The search goes through all descendants. It asks for a list rather than a single child so
    // that two controls with one name are noticed, and the size check keeps front() from being
    // called on an empty list.
    const auto named = Window().findChildren<QWidget*>(Q(want.name));
    ASSERT_EQ(named.size(), 1);
    const QWidget& control = *named.front();
    EXPECT_EQ(control.parentWidget(), client);
    EXPECT_TRUE(IsKind(control, want.kind));
    // For example, kgcm2AExponent is designed at x = 159 and passes from 153 to 165, while its y
    // must be 179 exactly.
    if (kFollowingPieces.count(want.name) != 0) {
      EXPECT_LE(std::abs(control.x() - want.left), kFollowingPieceSlack) << control.x();
      EXPECT_EQ(control.y(), want.top);
    } else {
      EXPECT_EQ(control.pos(), QPoint(want.left, want.top));
    }
    if (want.kind == 'L') {
      // Labels are held from two sides: large enough for their own text, so nothing is cut off,
      // and close to the design. TorrALabel, designed as 37 by 12, may be 35 to 39 wide and 10 to
      // 14 high, provided its size hint still fits.
      EXPECT_GE(control.width(), control.sizeHint().width()) << "holds its text";
      EXPECT_GE(control.height(), control.sizeHint().height()) << "holds its text";
      EXPECT_LE(std::abs(control.width() - want.width), kLabelSizeSlack) << control.width();
      EXPECT_LE(std::abs(control.height() - want.height), kLabelSizeSlack) << control.height();
    } else if (want.kind == 'C') {
      // Widened where the caption needs it, which in the substitute face is a pixel at most.
      EXPECT_GE(control.width(), control.sizeHint().width());
      // With the upper bound below, ShowExpFormat passes at 108 or 109 and at no other width.
      EXPECT_GE(control.width(), want.width);
      EXPECT_LE(control.width(), want.width + 1);
      EXPECT_EQ(control.height(), want.height);
    } else {
      EXPECT_EQ(control.size(), QSize(want.width, want.height));
    }
    EXPECT_EQ(TextOf(control), Q(want.text));
    // Qt reports -1 here for a font whose size was set in points, so this also requires the fonts
    // to be set in pixels.
    EXPECT_EQ(control.font().pixelSize(), want.fontPixels);
    if (want.kind == 'E') {
      // A field without the property reads as 0, which no 'E' row uses, so a forgotten tag fails
      // here.
      EXPECT_EQ(control.property("tag").toInt(), want.tag);
      EXPECT_EQ(Window().Edit(want.tag), &control);
    }
    // A label or rule that took the focus could draw it away from the fields on a click or become
    // an extra stop for Tab.
    if (want.kind == 'L' || want.kind == 'R') {
      EXPECT_EQ(control.focusPolicy(), Qt::NoFocus);
    }
  }
}

// Qt keeps child widgets in stacking order, the last one on top, so comparing the list of children
// with the table checks what covers what. The order of the table rows is therefore part of the
// design: kgcm2ALabel reaches x = 163 and kgcm2AExponent starts at 159, so the exponent's row has
// to come later to cover the overlap.
TEST_F(MainWindowLayoutTest, LaterControlsLieOverEarlierOnes) {
  // The raised "-2" must cover the ends of its neighbours, not lie under them.
  std::vector<std::string> stacking;
  for (const QObject* child : Window().centralWidget()->children()) {
    // children() also returns objects that are not widgets, such as a layout or an action; these
    // have no place in the stacking.
    if (child->isWidgetType()) stacking.push_back(child->objectName().toStdString());
  }
  std::vector<std::string> designed;
  for (const ExpectedControl& want : kExpectedControls) designed.emplace_back(want.name);
  EXPECT_EQ(stacking, designed);
}

TEST_F(MainWindowLayoutTest, FixedFrameWithClientAreaBelowTheMenuBar) {
  EXPECT_EQ(Window().objectName(), "MainWindow");
  EXPECT_EQ(Window().windowTitle(), "Manovo2");
  const Qt::WindowFlags flags = Window().windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  // Equal limits leave the user no room to resize the window.
  EXPECT_EQ(Window().minimumSize(), Window().maximumSize());
  // QRect::bottom() is the last row inside the rectangle, hence the + 1. A menu bar 20 pixels high
  // at the top has bottom 19, so the client area starts at 20 and the window is 276 high. The
  // height is read, not fixed, because it depends on the font and style.
  const int menuBottom = Window().menuBar()->geometry().bottom() + 1;
  EXPECT_EQ(Window().centralWidget()->geometry(), QRect(0, menuBottom, 374, 256));
  EXPECT_EQ(Window().size(), QSize(374, menuBottom + 256));
}

TEST_F(MainWindowLayoutTest, DesignedFaceResolvesToMonapoAtTwelvePixels) {
  EXPECT_EQ(WindowFontSubstitutes().value(0), "Monapo");
  // QFontInfo tells which face was really found, whereas QFont would only repeat the request. If
  // Monapo is not installed, this test shows it, and the pixel slacks of the layout test no longer
  // mean much.
  const QFontInfo window(Window().font());
  EXPECT_EQ(window.family(), "Monapo");
  EXPECT_EQ(window.pixelSize(), 12);
  const QFontInfo subscript(Window().Control("mmH2OASubscript")->font());
  EXPECT_EQ(subscript.family(), "Monapo");
  EXPECT_EQ(subscript.pixelSize(), 10);
  EXPECT_EQ(QFontInfo(Window().MenuItem("MenuFile")->menu()->font()).family(), "Monapo");
}

// The colours of the standard 16-colour palette.
const std::set<QRgb> kSixteenColours{0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                     0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                     0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// Collects each distinct pixel value with its alpha byte, in the form 0xAARRGGBB, so a transparent
// pixel counts as a colour of its own.
std::set<QRgb> ColoursOf(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  }
  return colours;
}

TEST_F(MainWindowLayoutTest, IconHasBothImagesOpaqueInSixteenColours) {
  const QIcon icon = Window().windowIcon();
  const QList<QSize> sizes = icon.availableSizes();
  // Checked before any pixmap is fetched, because QIcon would shrink the 32-pixel image to answer
  // a request for 16, and the size check below would still pass.
  ASSERT_TRUE(sizes.contains(QSize(32, 32)));
  ASSERT_TRUE(sizes.contains(QSize(16, 16)));
  const struct {
    int size;
    // Colours that must occur at least once in the image of this size. Others may occur too, as
    // long as they belong to the palette.
    std::vector<QRgb> mustShow;  // yellow letters, dark-red bar, ...
  } images[] = {
      {32, {0xFFFFFF00, 0xFF800000, 0xFF008000, 0xFFFFFFFF, 0xFFC0C0C0, 0xFF808080, 0xFF000000}},
      {16, {0xFFFFFF00, 0xFF800000, 0xFF808000, 0xFFFFFFFF, 0xFFC0C0C0, 0xFF808080}},
  };
  for (const auto& image : images) {
    SCOPED_TRACE(image.size);
    const QImage pixels = icon.pixmap(QSize(image.size, image.size)).toImage();
    ASSERT_EQ(pixels.size(), QSize(image.size, image.size));
    const std::set<QRgb> colours = ColoursOf(pixels);
    // Every palette entry has alpha 0xFF, so this one lookup proves both the colour and the
    // opacity: a fully transparent 0x00000000 is not in the set.
    for (QRgb colour : colours) EXPECT_TRUE(kSixteenColours.count(colour)) << std::hex << colour;
    for (QRgb colour : image.mustShow) EXPECT_TRUE(colours.count(colour)) << std::hex << colour;
  }
}

// A tray host asks for its own size (trayer: 22 px); it must get the small
// image as drawn, not the large one shrunk.
TEST(TrayIconImage, IsTheSmallImageAtAnyTraySize) {
  const QImage small = MainIcon().pixmap(QSize(16, 16)).toImage();
  // QIcon does not enlarge an image, so an icon holding just the small one answers 22, 24 and 32
  // with 16 by 16. A result of any other size means that another image was used.
  for (const int traySize : {16, 22, 24, 32}) {
    SCOPED_TRACE(traySize);
    const QPixmap drawn = TrayIcon().pixmap(QSize(traySize, traySize));
    EXPECT_EQ(drawn.size(), QSize(16, 16));
    EXPECT_TRUE(drawn.toImage() == small);
  }
}

using TabOrderTest = ShownWindowTest;

// Gives an empty name when nothing has the focus, so that a lost focus shows up as a failed
// comparison and not as a null access.
std::string FocusName() {
  const QWidget* focus = QApplication::focusWidget();
  return focus == nullptr ? "" : focus->objectName().toStdString();
}

// Nothing here sets the focus or a selection; the test looks at the state the fixture leaves after
// showing the window.
TEST_F(TabOrderTest, FirstActivationFocusesTheTorrAFieldWithItsTextSelected) {
  EXPECT_EQ(FocusName(), "TorrAField");
  EXPECT_EQ(Edit(1).selectedText(), "0");
}

TEST_F(TabOrderTest, TabWalksLeftColumnRightColumnBoxesThenWraps) {
  Window().CheckBox(Option::kShowExpFormat)->setChecked(true);  // all three boxes enabled
  // A starting point set with the mouse reason does not select the text by itself, unlike Tab, so
  // the selections checked below come from the key presses.
  Edit(1).setFocus(Qt::MouseFocusReason);
  // The fields by tag, left column then right, then the boxes, then round again.
  std::vector<std::string> expected;
  // Starts at the second stop, because the loop presses Tab before it notes a name. Tags do not
  // follow the position on screen: tag 15 lies at y = 26, between tag 1 at 4 and tag 2 at 48. The
  // 17 fields, three boxes and the return to tag 1 make 21 presses.
  for (int tag : {15, 2, 3, 4, 5, 6, 7, 17, 8, 16, 9, 10, 11, 12, 13, 14, 18}) expected.push_back(FieldObjectName(tag));
  for (const char* box : {"ShowExpFormat", "ShowExpPlusSign", "ShowExpZeroSuppress"}) expected.emplace_back(box);
  expected.push_back(FieldObjectName(1));
  std::vector<std::string> visited;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The key goes to whichever widget has the focus now, so each step starts where the previous
    // one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(FocusName());
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      EXPECT_EQ(edit->selectedText(), edit->text()) << visited.back() << ": Tab selects the whole text";
    }
  }
  EXPECT_EQ(visited, expected);
}

TEST_F(TabOrderTest, DisabledOptionBoxesAreSkipped) {
  Window().ShowExpEnableDisable();  // exponent style off: both options disabled
  // Secures the premise. With the options enabled, Tab from ShowExpFormat would stop at
  // ShowExpPlusSign, and the later cases would fail for a misleading reason.
  ASSERT_FALSE(Window().CheckBox(Option::kShowExpPlusSign)->isEnabled());
  const struct {
    const char* from;
    Qt::Key key;
    const char* to;
  } cases[] = {
      {"kgcm2GField", Qt::Key_Tab, "ShowExpFormat"},
      {"ShowExpFormat", Qt::Key_Tab, "TorrAField"},
      {"TorrAField", Qt::Key_Backtab, "ShowExpFormat"},
  };
  for (const auto& c : cases) {
    // Each case sets its own start, so a wrong stop in one does not carry over to the next.
    Window().Control(c.from)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(FocusName(), c.to) << "from " << c.from;
  }
}

struct ExpectedMenuItem {
  const char* name;
  // Compared including the "&" that marks the access key. The caption "-" stands for a separator,
  // whose text is not compared.
  const char* caption;
  // Whether the item can carry a mark at all, not whether it is marked; ExpectItems wants each one
  // unmarked at the start.
  bool showsCheckMark;
};

struct ExpectedMenu {
  const char* name;
  const char* caption;
  std::vector<ExpectedMenuItem> items;
};

// Compares items by position, so their order counts too. An ASSERT leaves only this helper, and
// the calling test goes on with its next menu.
void ExpectItems(const QList<QAction*>& actions, const std::vector<ExpectedMenuItem>& items) {
  // Must come first: the loop indexes actions by the length of items.
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QAction& action = *actions[static_cast<qsizetype>(i)];
    SCOPED_TRACE(items[i].name);
    EXPECT_EQ(action.objectName(), Q(items[i].name));
    if (std::string(items[i].caption) == "-") {
      EXPECT_TRUE(action.isSeparator());
    } else {
      EXPECT_EQ(action.text(), Q(items[i].caption));
    }
    EXPECT_EQ(action.isCheckable(), items[i].showsCheckMark);
    EXPECT_FALSE(action.isChecked());
    EXPECT_TRUE(action.isEnabled());
    // The "Ctrl+C" and "Ctrl+V" in the Edit captions are plain text; the actions themselves must
    // have no key bound.
    EXPECT_TRUE(action.shortcut().isEmpty()) << "no item has a keyboard shortcut";
  }
}

using MenuTest = ShownWindowTest;

TEST_F(MenuTest, MainMenuAndTrayPopupAsStored) {
  const std::vector<ExpectedMenu> menus{
      {"MenuFile", "ファイル(&F)", {{"MenuFileExit", "終了(&X)", false}}},
      {"MenuEdit",
       "編集(&E)",
       {{"MenuEditCopy", "コピー(&C) Ctrl+C", false}, {"MenuEditPaste", "ペースト(&V) Ctrl+V", false}}},
      {"MenuSetup",
       "設定(&S)",
       {{"MenuSetupStayInTray", "タスクトレイに常駐(&S)", true},
        {"MenuSetupStayInTrayAtRun", "起動時に常駐(&R)", true},
        {"MenuStayOnTop", "常に手前に表示(&T)", true},
        {"MenuSetupDisplayFormat", "表示形式(&D)...", false}}},
      {"MenuAbout", "アバウト(&A)", {{"MenuAboutVersion", "バージョン(&V)", false}}},
  };
  EXPECT_EQ(Window().menuBar()->objectName(), "MenuBar");
  const QList<QAction*> bar = Window().menuBar()->actions();
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size()));
  for (std::size_t i = 0; i < menus.size(); ++i) {
    SCOPED_TRACE(menus[i].name);
    const QAction& entry = *bar[static_cast<qsizetype>(i)];
    EXPECT_EQ(entry.objectName(), Q(menus[i].name));
    EXPECT_EQ(entry.text(), Q(menus[i].caption));
    ASSERT_NE(entry.menu(), nullptr);
    ExpectItems(entry.menu()->actions(), menus[i].items);
  }
  // The tray menu does not hang in the menu bar, so the loop above does not reach it.
  QMenu* tray = Window().TrayMenu();
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(tray->objectName(), "TrayMenu");
  ExpectItems(tray->actions(), {{"TrayOpen", "開く(&O)", false},
                                {"TraySeparator", "-", false},
                                {"TrayCloseFolders", "フォルダを閉じる(&C)", false}});
}

TEST_F(MenuTest, ItemsAnnounceTheirClicks) {
  const struct {
    const char* item;
    void (MainWindow::*signal)();
  } cases[] = {
      {"MenuFileExit", &MainWindow::ExitClicked},
      {"MenuSetupStayInTray", &MainWindow::StayInTrayClicked},
      {"MenuSetupStayInTrayAtRun", &MainWindow::StartInTrayClicked},
      {"MenuStayOnTop", &MainWindow::StayOnTopClicked},
      {"MenuAboutVersion", &MainWindow::VersionClicked},
      {"TrayOpen", &MainWindow::OpenClicked},
      {"TrayCloseFolders", &MainWindow::CloseFoldersClicked},
  };
  for (const auto& c : cases) {
    // A fresh spy for each item, set up before the trigger, so the count of 1 belongs to this item
    // alone. A disabled item would give 0, since trigger() then does nothing.
    QSignalSpy spy(&Window(), c.signal);
    Window().MenuItem(c.item)->trigger();
    EXPECT_EQ(spy.count(), 1) << c.item;
  }
}

// Qt flips a checkable action's mark before it reports the click, so the window has to put the
// mark back before it emits its own signal. Starting unchecked, trigger() turns the mark on, yet
// the handler must see false and the item must end as false. Both starting states are tried,
// because a window that merely cleared the mark would pass with the first.
TEST_F(MenuTest, AClickLeavesTheMarkToTheHandler) {
  const struct {
    const char* item;
    void (MainWindow::*signal)();
  } cases[] = {
      {"MenuSetupStayInTray", &MainWindow::StayInTrayClicked},
      {"MenuSetupStayInTrayAtRun", &MainWindow::StartInTrayClicked},
      {"MenuStayOnTop", &MainWindow::StayOnTopClicked},
  };
  for (const auto& c : cases) {
    QAction* item = Window().MenuItem(c.item);
    for (const bool mark : {false, true}) {
      SCOPED_TRACE(std::string(c.item) + (mark ? " checked" : " unchecked"));
      // Set before the handler is connected, so that only the trigger below can add to the record.
      item->setChecked(mark);
      std::vector<bool> marksSeenByHandler;
      const auto connection =
          QObject::connect(&Window(), c.signal, [&] { marksSeenByHandler.push_back(item->isChecked()); });
      item->trigger();
      // The lambda refers to a vector that dies at the end of this pass; a connection left in
      // place would write to it on the next trigger.
      QObject::disconnect(connection);
      // The one-element vector also requires the signal to come exactly once.
      EXPECT_EQ(marksSeenByHandler, std::vector<bool>{mark}) << "the handler finds the mark as it was";
      EXPECT_EQ(item->isChecked(), mark);
    }
  }
}

// Closes the next popup menu as soon as it shows, for as long as it lives,
// and tells whether one did.
class PopupCloser {
 public:
  // Works by polling from a timer, which keeps running inside the nested event loop of a menu
  // opened with exec(). Such a call would otherwise hold the test until somebody closed the menu.
  // The timer fires only while events are being processed, so a caller has to let the event loop
  // run.
  PopupCloser() {
    QObject::connect(&watcher_, &QTimer::timeout, [this] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        shown = true;
        popup->close();
        // Stops after the first popup, so a second one would stay open.
        watcher_.stop();
      }
    });
    watcher_.start(10);
  }
  // Becomes true just before the popup is closed and is not reset; use a new object for each
  // check.
  bool shown = false;

 private:
  QTimer watcher_;
};

// A right click as X11 delivers it: the press, the context menu request
// that Qt makes of it, the release. (QTest sends the mouse events straight
// to the widget, so the request is sent here.)
void RightClick(QWidget& widget, QPoint at) {
  QTest::mousePress(&widget, Qt::RightButton, {}, at);
  // Carries the point twice: within the widget, and on the screen, where a menu would be placed.
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
  // Delivered at once, before the release. A request the widget ignores passes on to its parents,
  // so a click on a label also tries the central widget and the window.
  QApplication::sendEvent(&widget, &request);
  QTest::mouseRelease(&widget, Qt::RightButton, {}, at);
}

TEST_F(MenuTest, RightClickOnTheBodyOpensNoMenu) {
  // Created before the clicks, so that a menu that did open would be closed and not block the
  // test.
  PopupCloser closer;
  RightClick(*Window().Control("PaALabel"), QPoint(3, 3));
  // An empty spot: the lowest check box covers y = 233 to 249, and the client area ends at 255.
  RightClick(*Window().centralWidget(), QPoint(180, 250));
  QCoreApplication::processEvents();  // a menu would have come up by now
  EXPECT_FALSE(closer.shown);
}

TEST_F(MenuTest, RightClickInAFieldOpensItsOwnMenuOverTheWholeSelection) {
  Edit(5).setText("123.5");
  // Moving the cursor leaves nothing selected, so the full selection found at the end must come
  // from the right click.
  Edit(5).setCursorPosition(2);
  PopupCloser closer;
  RightClick(Edit(5), QPoint(30, 10));
  // Runs the event loop, which the closer's timer needs, and gives up after a second.
  EXPECT_TRUE(QTest::qWaitFor([&] { return closer.shown; }, 1000));
  EXPECT_EQ(Edit(5).selectedText(), "123.5");
}

TEST_F(MenuTest, CloseQueryDecidesWhetherTheWindowCloses) {
  bool allow = false;
  int asked = 0;
  // The query captures allow by reference, so changing the variable changes the next answer
  // without a new query being set.
  Window().SetCloseQuery([&] {
    ++asked;
    return allow;
  });
  EXPECT_FALSE(Window().close());
  EXPECT_TRUE(Window().isVisible());
  allow = true;
  EXPECT_TRUE(Window().close());
  EXPECT_FALSE(Window().isVisible());
  // Once for the refused attempt and once for the accepted one: a refusal must not be remembered,
  // nor the question repeated within one close.
  EXPECT_EQ(asked, 2);
}

// A field's right-click menu comes from Qt: its items must be Japanese too.
TEST(QtTexts, AFieldsStandardMenuIsJapanese) {
  // This test has no window fixture, so it installs the translator itself. That has to happen
  // before the menu is created, because the texts are looked up at that moment.
  QTranslator* translator = InstallQtJapaneseTexts(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr) << "Qt's Japanese catalogue (qt6-translations-l10n) is missing";
  QLineEdit field("1");
  // Qt hands the menu over to the caller. Being declared after the field, it is destroyed first,
  // while the field still exists.
  std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  std::vector<std::string> items;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) items.push_back(action->text().toStdString());
  // Taken out before the checks on the items, since a failing ASSERT returns at once and would
  // leave the Japanese texts installed for the tests that follow.
  QCoreApplication::removeTranslator(translator);
  delete translator;

  // Without this, a menu with no items would pass the loop below unnoticed.
  ASSERT_FALSE(items.empty());
  for (const std::string& item : items) {
    // In UTF-8 the bytes from 0x80 up belong to non-ASCII characters: "コ" is E3 82 B3, while
    // "Copy" has none. One such byte is enough, because a translated item may still contain
    // "Ctrl+C" in ASCII. The cast is needed where char is signed, as the comparison would then
    // never hold.
    EXPECT_TRUE(std::any_of(item.begin(), item.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << "not translated: " << item;
  }
}

}  // namespace
}  // namespace manovo2
