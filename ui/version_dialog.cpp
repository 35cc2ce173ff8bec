#include "ui/version_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>

#include "desktop/version_command.h"
#include "platform/x11_fixed_frame.h"
#include "platform/x11_window_manager.h"
#include "ui/control_table.h"
#include "ui/main_window_font.h"
#include "ui/qt_text.h"
#include "ui/ui_text.h"
#include "ui/texts.h"

namespace manovo2 {
namespace {

constexpr int kDialogClientWidth = 259;
constexpr int kDialogClientHeight = 155;

struct LineLayout {
  VersionLine line;
  const char* name;  // the label's objectName
  int top;
  std::string_view text;  // "" for a line filled in at each opening
};

// Creation order of the dialog's lines, all at x 57.
constexpr LineLayout kLines[] = {
    {VersionLine::kProgramVersion, "ProgramVersion", 15, ""},
    {VersionLine::kGuideLink, "GuideLink", 89, texts::kGuideLinkText},
    {VersionLine::kBuildDate, "BuildDate", 36, ""},
    {VersionLine::kCopyright, "Copyright", 56, texts::kCopyrightLine},
    {VersionLine::kDescription, "Description", 72, texts::kDescriptionLine},
};

std::size_t Index(VersionLine line) { return static_cast<std::size_t>(line); }

QMargins ToQtUnits(const QMargins& pixels, qreal ratio) {
  return QMargins(qRound(pixels.left() / ratio), qRound(pixels.top() / ratio), qRound(pixels.right() / ratio),
                  qRound(pixels.bottom() / ratio));
}

}  // namespace

VersionDialog::VersionDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("VersionDialog");
  setWindowTitle(UiText(texts::kVersionDialogCaption));
  setModal(true);
  InstallWindowFontSubstitutes();
  setFont(WindowFont(kWindowFontPixels));
  CreateControls();
  setFixedSize(kDialogClientWidth, kDialogClientHeight);
  FixedFrameHints::Keep(*this);
}

void VersionDialog::CreateControls() {
  auto* image = new QLabel(this);
  image->setObjectName("Icon");
  image->setGeometry(11, 11, 32, 31);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  image->setPixmap(QGuiApplication::windowIcon().pixmap(32, 32));

  for (const LineLayout& layout : kLines) {
    auto* label = new QLabel(UiText(layout.text), this);
    label->setObjectName(QString::fromLatin1(layout.name));
    label->move(57, layout.top);
    label->adjustSize();
    lines_.at(Index(layout.line)) = label;
  }
  QLabel* address = Line(VersionLine::kGuideLink);
  address->setCursor(Qt::PointingHandCursor);
  address->setToolTip(GuideAddress().toDisplayString());
  address->installEventFilter(this);

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName("OkButton");
  okButton_->setGeometry(167, 117, 75, 25);
  okButton_->setDefault(true);
  okButton_->setFocus();
  connect(okButton_, &QPushButton::clicked, this, [this] { CloseDialog(); });
}

QLabel* VersionDialog::Line(VersionLine line) const { return lines_.at(Index(line)); }

void VersionDialog::ShowModal(const QString& versionLine, const QString& dateLine) {
  Line(VersionLine::kProgramVersion)->setText(versionLine);
  Line(VersionLine::kProgramVersion)->adjustSize();
  Line(VersionLine::kBuildDate)->setText(dateLine);
  Line(VersionLine::kBuildDate)->adjustSize();
  PlaceAtFirstOpening();
  okButton_->setFocus();
  exec();
}

// Centred on the screen of the active window the first time, frame and
// all; afterwards the dialog opens wherever it was left.
void VersionDialog::PlaceAtFirstOpening() {
  if (placed_) return;
  placed_ = true;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (QWidget* active = QApplication::activeWindow()) screen = active->screen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // The window manager counts the frame in pixels, Qt the dialog in its own
  // scaled units.
  const QMargins frame = ToQtUnits(FrameAtFirstShow(), screen->devicePixelRatio());
  const QSize outer = size().grownBy(frame);
  const QPoint corner(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                      area.y() + std::max(0, (area.height() - outer.height()) / 2));
  if (frame.isNull()) {
    move(corner);  // no frame known: the window manager is asked to put its corner there
  } else {
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));  // the client area inside it
  }
}

// The frame the window manager will draw. Before the dialog was ever mapped
// Qt knows none, so on X11 the window manager is asked; elsewhere, or
// without an answer, no frame.
QMargins VersionDialog::FrameAtFirstShow() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  const std::optional<FrameExtents> frame =
      X11WindowManager().FrameBeforeMapping(static_cast<std::uint32_t>(winId()), std::chrono::milliseconds(500));
  if (!frame) return {};
  return QMargins(frame->left, frame->top, frame->right, frame->bottom);
}

void VersionDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // there is no cancel button
  QDialog::keyPressEvent(event);
}

// A click on the address is a left press on it and the release of that
// button over it; other buttons, and a press dragged off, open nothing.
bool VersionDialog::eventFilter(QObject* watched, QEvent* event) {
  QLabel* address = Line(VersionLine::kGuideLink);
  if (watched == address) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (press || release) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool left = mouse->button() == Qt::LeftButton;
      if (press) {
        addressPressed_ = left;
      } else if (left) {
        const bool clicked = addressPressed_ && address->rect().contains(mouse->position().toPoint());
        addressPressed_ = false;
        if (clicked) OpenGuide();
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The guide of this copy: the installed one, or the source tree's for a
// program run from its build folder.
QUrl VersionDialog::GuideAddress() {
  const std::string guide = GuidePathFor(QCoreApplication::applicationDirPath().toStdString(), BuiltInGuideLocations());
  return QUrl::fromLocalFile(QString::fromStdString(guide));
}

// Opened by the desktop's default handler; whatever it does, the dialog
// stays open and nothing is reported.
void VersionDialog::OpenGuide() {
  const QUrl guide = GuideAddress();
  QDesktopServices::openUrl(guide);
  emit GuideRequested(guide);
}

void VersionDialog::CloseDialog() { reject(); }

}  // namespace manovo2
