#include "bench/floor_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <string_view>

#include "ui/control_table.h"
#include "ui/main_window_font.h"
#include "ui/qt_text.h"

namespace manovo2 {
namespace {

QWidget* NewControl(const ControlLayout& control, QWidget& parent) {
  switch (control.kind) {
    case ControlKind::kLabel: {
      auto* label = new QLabel(QtText(control.text), &parent);
      if (control.fontPixels != kWindowFont) label->setFont(WindowFont(control.fontPixels));
      label->setAutoFillBackground(true);
      label->move(control.left, control.top);
      label->adjustSize();
      return label;
    }
    case ControlKind::kRule: {
      auto* rule = new QWidget(&parent);
      rule->setGeometry(control.left, control.top, control.width, control.height);
      return rule;
    }
    case ControlKind::kEdit: break;
    case ControlKind::kCheckBox: {
      auto* box = new QCheckBox(QtText(control.text), &parent);
      box->setGeometry(control.left, control.top, control.width, control.height);
      return box;
    }
  }
  auto* edit = new QLineEdit(QtText(control.text), &parent);
  edit->setGeometry(control.left, control.top, control.width, control.height);
  return edit;
}

}  // namespace

FloorForm::FloorForm() {
  setWindowTitle(QStringLiteral("Floor"));
  InstallWindowFontSubstitutes();
  setFont(WindowFont(kWindowFontPixels));
  CreateControls();
  CreateMenus();
  setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
}

void FloorForm::CreateControls() {
  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  for (const ControlLayout& layout : kControlTable) {
    QWidget* control = NewControl(layout, *client);
    if (layout.kind == ControlKind::kEdit)
      edits_.at(static_cast<std::size_t>(layout.tag - 1)) = static_cast<QLineEdit*>(control);
  }
}

void FloorForm::CreateMenus() {
  QMenu* menu = nullptr;
  for (const MenuItemLayout& item : MainMenuTable()) {
    if (item.parent.empty()) {
      menu = menuBar()->addMenu(QtText(item.caption));
      menu->setFont(font());
    } else {
      menu->addAction(QtText(item.caption))->setCheckable(item.showsCheckMark);
    }
  }
}

}  // namespace manovo2
