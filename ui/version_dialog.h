// The version dialog: program name with its version, build date, copyright,
// maker line and the address of the user guide, which opens in the desktop's
// default browser.
#pragma once

#include <QDialog>
#include <QMargins>
#include <QUrl>

#include <array>

class QLabel;
class QPushButton;

namespace manovo2 {

// The dialog's lines of text.
enum class VersionLine { kCopyright, kProgramVersion, kGuideLink, kBuildDate, kDescription };
inline constexpr int kVersionLineCount = 5;

class VersionDialog : public QDialog {
  Q_OBJECT

 public:
  explicit VersionDialog(QWidget* parent = nullptr);

  // Sets the two lines filled afresh at every opening, then shows the
  // dialog modally.
  void ShowModal(const QString& versionLine, const QString& dateLine);

  QLabel* Line(VersionLine line) const;
  QPushButton* OkButton() const { return okButton_; }

 signals:
  // The address label was clicked (after the desktop was asked to open
  // `guide`, the user guide).
  void GuideRequested(const QUrl& guide);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  static QUrl GuideAddress();
  void PlaceAtFirstOpening();
  QMargins FrameAtFirstShow();
  void OpenGuide();
  void CloseDialog();

  std::array<QLabel*, kVersionLineCount> lines_{};
  QPushButton* okButton_ = nullptr;
  bool placed_ = false;
  bool addressPressed_ = false;  // a left press on the address, not yet released
};

}  // namespace manovo2
