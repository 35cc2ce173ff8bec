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

QWidget* NewControl(const ControlLayout& spec, QWidget& parent) {
  switch (spec.kind) {
    case ControlKind::kLabel: {
      auto* label = new QLabel(QtText(spec.text), &parent);
      if (spec.fontPixels != kWindowFont) label->setFont(WindowFont(spec.fontPixels));
      label->setAutoFillBackground(true);
      label->move(spec.left, spec.top);
      label->adjustSize();
      return label;
    }
    case ControlKind::kRule: {
      auto* rule = new QWidget(&parent);
      rule->setGeometry(spec.left, spec.top, spec.width, spec.height);
      return rule;
    }
    case ControlKind::kEdit: break;
    case ControlKind::kCheckBox: {
      auto* box = new QCheckBox(QtText(spec.text), &parent);
      box->setGeometry(spec.left, spec.top, spec.width, spec.height);
      return box;
    }
  }
  auto* edit = new QLineEdit(QtText(spec.text), &parent);
  edit->setGeometry(spec.left, spec.top, spec.width, spec.height);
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
  for (const ControlLayout& spec : kControlTable) {
    QWidget* control = NewControl(spec, *client);
    if (spec.kind == ControlKind::kEdit)
      edits_.at(static_cast<std::size_t>(spec.tag - 1)) = static_cast<QLineEdit*>(control);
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
