// Builds the main window in whatever fonts fontconfig offers and prints,
// one line each, where every control is and where each label's text paints
// its ink, as QLabel draws it: the text's ink box from QFontMetrics placed
// by the label's contents rectangle and alignment. label_fit_test reads it.
//   family <the family the window's font resolved to>
//   window <client width> <client height> <1 when the size is fixed>
//   label <name> <box x y w h> <ink x y w h> <pixels> <1 when opaque>
//         <the size QLabel asks for its text: w h>
//   control <name> <box x y w h> <pixels> <the size it asks for: w h>
//   marks <how far "1.0133" and "1,0133" differ in a field's font, in whole
//         pixels of ink left of the "0"> <that font's family>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "settings/settings_file.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"

namespace {

// The pen's line top inside the label, as QLabel's painting puts it.
int LineTop(const QLabel& label, const QFontMetrics& metrics) {
  const QRect contents =
      label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
  const Qt::Alignment vertical = label.alignment() & Qt::AlignVertical_Mask;
  if (vertical == Qt::AlignTop) return contents.top();
  if (vertical == Qt::AlignBottom) return contents.bottom() + 1 - metrics.height();
  return contents.top() + (contents.height() - metrics.height()) / 2;
}

QRect InkInParent(const QLabel& label) {
  const QFontMetrics metrics(label.font());
  const int baseline = LineTop(label, metrics) + metrics.ascent();
  const int penX = label.contentsRect().left() + label.margin();
  return metrics.tightBoundingRect(label.text()).translated(label.pos() + QPoint(penX, baseline));
}

QImage Drawn(const QFont& font, const QString& text) {
  QImage image(64, 32, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(4, 20, text);
  return image;
}

// The two texts differ only in the mark; the digits after it start at the
// narrower mark's end, so the columns before that hold the marks alone.
double MarkDifference(const QFont& font) {
  const QFontMetrics metrics(font);
  const QImage period = Drawn(font, QStringLiteral("1.0133"));
  const QImage comma = Drawn(font, QStringLiteral("1,0133"));
  const int end =
      4 + std::min(metrics.horizontalAdvance(QStringLiteral("1.")), metrics.horizontalAdvance(QStringLiteral("1,")));
  long difference = 0;
  for (int y = 0; y < period.height(); ++y)
    for (int x = 0; x < end; ++x) difference += std::abs(qGray(period.pixel(x, y)) - qGray(comma.pixel(x, y)));
  return static_cast<double>(difference) / 255.0;
}

void PrintBox(const QRect& box) { std::printf(" %d %d %d %d", box.x(), box.y(), box.width(), box.height()); }

// Whether the label's font, or any installed face Qt could fall back on,
// has the character: where none has it, Qt draws a box.
bool DrawnByAnyFont(const QFont& font, char32_t character) {
  if (QFontMetrics(font).inFontUcs4(character)) return true;
  const QStringList families = QFontDatabase::families();
  return std::any_of(families.begin(), families.end(),
                     [&](const QString& family) { return QFontMetrics(QFont(family)).inFontUcs4(character); });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  manovo2::InstallProgramTexts(app, manovo2::QtFirstUiLanguage());  // as the program does
  QTemporaryDir folder;
  if (!folder.isValid()) return 1;
  manovo2::SettingsFile settings(std::filesystem::path(folder.path().toStdString()) / "manovo2.ini");
  manovo2::MainWindow window(settings);
  window.show();
  QApplication::processEvents();
  const QWidget& client = *window.centralWidget();
  std::printf("family %s\n", QFontInfo(window.font()).family().toUtf8().constData());
  std::printf("window %d %d %d\n", client.width(), client.height(),
              window.minimumSize() == window.maximumSize() ? 1 : 0);
  for (const QObject* child : client.children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget == nullptr) continue;
    const QByteArray name = widget->objectName().toUtf8();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      std::printf("label %s", name.constData());
      PrintBox(label->geometry());
      PrintBox(InkInParent(*label));
      std::printf(" %d %d %d %d\n", QFontInfo(label->font()).pixelSize(), label->autoFillBackground() ? 1 : 0,
                  label->sizeHint().width(), label->sizeHint().height());
      for (const char32_t character : label->text().toUcs4()) {
        if (!DrawnByAnyFont(label->font(), character)) std::printf("undrawable %s %X\n", name.constData(), character);
      }
    } else {
      std::printf("control %s", name.constData());
      PrintBox(widget->geometry());
      std::printf(" %d %d %d\n", QFontInfo(widget->font()).pixelSize(), widget->sizeHint().width(),
                  widget->sizeHint().height());
    }
  }
  const QFont fieldFont = client.findChild<QLineEdit*>()->font();
  std::printf("marks %.2f %s\n", MarkDifference(fieldFont), QFontInfo(fieldFont).family().toUtf8().constData());
  return 0;
}
