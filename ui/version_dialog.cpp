#include "ui/version_dialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "desktop/version_command.h"
#include "ui/control_table.h"
#include "ui/main_window_font.h"
#include "ui/texts.h"

namespace manovo2 {
namespace {

constexpr int kDialogClientWidth = 259;
constexpr int kDialogClientHeight = 155;

struct LabelSpec {
  int number;
  int top;
  const char* text;
};

// Creation order of the dialog's labels, all at x 57.
constexpr LabelSpec kLabels[] = {
    {2, 15, "Label2"},
    {3, 89, kHomePageAddress.data()},
    {4, 36, "Label4"},
    {1, 56, texts::kCopyrightLine.data()},
    {5, 72, texts::kMakerLine.data()},
};

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("Form2");
  setWindowTitle(QString::fromUtf8(texts::kVersionDialogCaption.data(), texts::kVersionDialogCaption.size()));
  setModal(true);
  InstallWindowFontSubstitutes();
  setFont(WindowFont(kWindowFontPixels));
  createControls();
  setFixedSize(kDialogClientWidth, kDialogClientHeight);
}

void TForm2::createControls() {
  auto* image = new QLabel(this);
  image->setObjectName("Image1");
  image->setGeometry(11, 11, 32, 31);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  image->setPixmap(QGuiApplication::windowIcon().pixmap(32, 32));

  for (const LabelSpec& spec : kLabels) {
    auto* label = new QLabel(QString::fromUtf8(spec.text), this);
    label->setObjectName(QStringLiteral("Label%1").arg(spec.number));
    label->move(57, spec.top);
    label->adjustSize();
    labels_[spec.number - 1] = label;
  }
  QLabel* address = labels_[2];
  address->setCursor(Qt::PointingHandCursor);
  address->installEventFilter(this);

  button1_ = new QPushButton(QStringLiteral("OK"), this);
  button1_->setObjectName("Button1");
  button1_->setGeometry(167, 117, 75, 25);
  button1_->setDefault(true);
  button1_->setFocus();
  connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
}

QLabel* TForm2::Label(int number) const { return labels_[number - 1]; }

void TForm2::ShowModal(const QString& versionLine, const QString& dateLine) {
  labels_[1]->setText(versionLine);
  labels_[1]->adjustSize();
  labels_[3]->setText(dateLine);
  labels_[3]->adjustSize();
  placeAtFirstOpening();
  button1_->setFocus();
  exec();
}

// Centred on the screen of the active window the first time; afterwards the
// dialog opens wherever it was left.
void TForm2::placeAtFirstOpening() {
  if (placed_) return;
  placed_ = true;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (QWidget* active = QApplication::activeWindow()) screen = active->screen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  const QSize outer = frameGeometry().size().expandedTo(size());
  move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
       area.y() + std::max(0, (area.height() - outer.height()) / 2));
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;  // there is no cancel button
  QDialog::keyPressEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == labels_[2] && event->type() == QEvent::MouseButtonRelease) Label3Click();
  return QDialog::eventFilter(watched, event);
}

void TForm2::Label3Click() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(kHomePageAddress.data(), kHomePageAddress.size())));
  emit homePageRequested();
}

void TForm2::Button1Click() { reject(); }

}  // namespace manovo2
