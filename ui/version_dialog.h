// The version dialog: program name with its version, build date, copyright,
// maker line and the home-page address, which opens in the browser.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace manovo2 {

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Sets the two lines filled afresh at every opening, then shows the
  // dialog modally.
  void ShowModal(const QString& versionLine, const QString& dateLine);

  QLabel* Label(int number) const;  // Label1..Label5
  QPushButton* Button1() const { return button1_; }

 signals:
  // The address label was clicked (after the browser was asked to open it).
  void homePageRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void placeAtFirstOpening();
  void Label3Click();
  void Button1Click();

  QLabel* labels_[5] = {};
  QPushButton* button1_ = nullptr;
  bool placed_ = false;
};

}  // namespace manovo2
