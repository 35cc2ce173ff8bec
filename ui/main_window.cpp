#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <limits>

#include "core/field_sync.h"
#include "platform/x11_fixed_frame.h"
#include "settings/display_settings.h"
#include "ui/control_table.h"
#include "ui/field_accessibility.h"
#include "ui/field_binding.h"
#include "ui/main_window_font.h"
#include "ui/qt_text.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/unit_label_fit.h"
#include "ui/window_font_fit.h"

namespace manovo2 {

// The window's part of the field passes: its fields and boxes as the
// passes see them, the synchronizer over them, listening to the settings
// store's changes, and the fields' event filter.
struct FieldPassParts {
  FieldPassParts(QWidget& window, const std::array<QLineEdit*, kFieldCount>& edits, SettingsStore& settings);
  ~FieldPassParts();
  FieldPassParts(const FieldPassParts&) = delete;
  FieldPassParts& operator=(const FieldPassParts&) = delete;

  std::array<std::unique_ptr<QtField>, kFieldCount> fields;
  QtFieldArray fieldPointers{};  // index tag - 1
  QtDisplayCheckBoxes checkBoxes;
  QtFieldHost host;
  std::unique_ptr<FieldSynchronizer> synchronizer;
  FieldEvents* events = nullptr;  // a child of the window
  SettingsStore& settings;
};

FieldPassParts::FieldPassParts(QWidget& window, const std::array<QLineEdit*, kFieldCount>& edits,
                               SettingsStore& settings)
    : checkBoxes(window), host(window, fieldPointers), settings(settings) {
  FieldArray coreFields{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i] = std::make_unique<QtField>(*edits[i], static_cast<int>(i) + 1);
    fieldPointers[i] = fields[i].get();
    coreFields[i] = fields[i].get();
  }
  // The process's marks, which the program reads from the locale at start.
  // The formats of a missing settings file until the window's creation
  // reads the stored ones.
  const DisplayOptions defaults = DefaultDisplayOptions();
  synchronizer = std::make_unique<FieldSynchronizer>(coreFields, checkBoxes, host, CurrentNumberLocale(),
                                                     defaults.significantFormat, defaults.exponentFormat);
  events = new FieldEvents(fieldPointers, *synchronizer, &window);
  settings.Listen(*synchronizer);
}

FieldPassParts::~FieldPassParts() { settings.StopListening(*synchronizer); }

namespace {

// A fixed frame with only minimize and close in the title bar.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                         Qt::CustomizeWindowHint;

// Where no Japanese font is installed nothing draws the Japanese middle dot
// of "kg・cm"; the Latin one stands in rather than a box.
QString DrawableText(QString text, const QFont& font) {
  constexpr char16_t kJapaneseMiddleDot = u'\u30FB';
  constexpr char16_t kLatinMiddleDot = u'\u00B7';
  if (text.contains(QChar(kJapaneseMiddleDot)) && !QFontMetrics(font).inFont(QChar(kJapaneseMiddleDot)))
    text.replace(QChar(kJapaneseMiddleDot), QChar(kLatinMiddleDot));
  return text;
}

QWidget* NewLabel(const ControlLayout& layout, QWidget& parent) {
  auto* label = new QLabel(&parent);
  if (layout.fontPixels != kWindowFont) label->setFont(WindowFont(layout.fontPixels));
  label->setText(DrawableText(UiText(layout.text), label->font()));
  // Transparent, so that no label's box hides the ink of a neighbour; the
  // window below has the labels' background colour. FitUnitLabels places
  // and sizes every unit label for the font in use; sizing one here would
  // lay out its text for nothing.
  if (layout.part == UnitPart::kNone) {
    label->move(layout.left, layout.top);
    label->adjustSize();
  }
  return label;
}

QWidget* NewRule(const ControlLayout& layout, QWidget& parent) {
  auto* rule = new QWidget(&parent);
  QPalette palette = rule->palette();
  palette.setColor(QPalette::Window, Qt::black);
  rule->setPalette(palette);
  rule->setAutoFillBackground(true);
  rule->setGeometry(layout.left, layout.top, layout.width, layout.height);
  return rule;
}

QWidget* NewControl(const ControlLayout& layout, const QFont& fieldFont, QWidget& parent) {
  QWidget* control = nullptr;
  switch (layout.kind) {
    case ControlKind::kLabel: return NewLabel(layout, parent);
    case ControlKind::kRule: return NewRule(layout, parent);
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(&parent);
      // The font and the limit come before the text, which each of them
      // would lay out again. The fields have no length limit: Qt's default
      // of 32767 would cut a longer pasted text.
      edit->setFont(fieldFont);
      edit->setMaxLength(std::numeric_limits<int>::max());
      edit->setText(QtText(layout.text));
      control = edit;
      // The field's tag, as the rules know it, for anyone holding the widget.
      control->setProperty("tag", layout.tag);
      break;
    }
    case ControlKind::kCheckBox: control = new QCheckBox(UiText(layout.text), &parent); break;
  }
  control->setGeometry(layout.left, layout.top, layout.width, layout.height);
  return control;
}

}  // namespace

MainWindow::MainWindow(SettingsStore& settings, const FontAnswers* keptFonts, QWidget* parent)
    : QMainWindow(parent, kWindowFlags), settings_(settings) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QtText(texts::kWindowTitle));
  setWindowIcon(MainIcon());
  InstallWindowFontSubstitutes();
  setFont(WindowFont(kWindowFontPixels));
  // The window body has no menu of its own; the fields keep theirs.
  setContextMenuPolicy(Qt::NoContextMenu);

  CreateControls(keptFonts);
  CreateMenus();
  FixWindowSize();
  FixedFrameHints::Keep(*this);
  ChainTabOrder();
  BindFields();
  ConnectEvents();
  // The first control of the Tab order holds the focus when the window is
  // first activated.
  Edit(1)->setFocus();
}

MainWindow::~MainWindow() {
  // The fields' events use the passes, which go before Qt deletes the
  // widgets: stop the events first.
  delete passes_->events;
  delete takeCentralWidget();
}

void MainWindow::CreateControls(const FontAnswers* keptFonts) {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);
  FontAnswerSource fonts(keptFonts);
  const QFont fieldFont = fonts.FieldFace();
  for (const ControlLayout& layout : kControlTable) {
    QWidget* control = NewControl(layout, fieldFont, *client);
    control->setObjectName(QtText(ObjectName(layout)));
    if (layout.kind == ControlKind::kEdit)
      edits_.at(static_cast<std::size_t>(layout.tag - 1)) = static_cast<QLineEdit*>(control);
  }
  FitUnitLabels(*client, fonts.Measurer());
  FitCheckBoxCaptions(*client, fonts);
  usedFonts_ = fonts.Used();
  NameFieldsForAccessibility(*client);
}

FontAnswers MainWindow::CheckFontAnswers() {
  QWidget& client = *centralWidget();
  FontAnswers answers = WorkOutFontAnswers(client);
  if (answers != usedFonts_) {
    RefitWindowFonts(client, answers);
    usedFonts_ = answers;
  }
  return answers;
}

void MainWindow::CreateMenus() {
  menuBar()->setObjectName(QStringLiteral("MenuBar"));
  for (const MenuItemLayout& item : MainMenuTable()) {
    if (item.parent.empty()) {
      CreateMenu(item.name, item.caption);
    } else {
      CreateMenuItem(*findChild<QMenu*>(QtText(item.parent)), item.name, item.caption, item.showsCheckMark);
    }
  }
  // The tray popup belongs to the window but opens only from the tray icon.
  trayMenu_ = new QMenu(this);
  trayMenu_->setObjectName(QStringLiteral("TrayMenu"));
  trayMenu_->setFont(font());
  for (const MenuItemLayout& item : TrayMenuTable()) {
    if (item.caption == kSeparatorCaption) {
      trayMenu_->addSeparator()->setObjectName(QtText(item.name));
    } else {
      CreateMenuItem(*trayMenu_, item.name, item.caption, item.showsCheckMark);
    }
  }
}

QMenu* MainWindow::CreateMenu(std::string_view name, std::string_view caption) {
  QMenu* menu = menuBar()->addMenu(UiText(caption));
  menu->setObjectName(QtText(name));
  menu->menuAction()->setObjectName(QtText(name));
  // A popup is a window of its own and does not take the window's font.
  menu->setFont(font());
  return menu;
}

QAction* MainWindow::CreateMenuItem(QMenu& menu, std::string_view name, std::string_view caption, bool showsCheckMark) {
  QAction* action = menu.addAction(UiText(caption));
  action->setObjectName(QtText(name));
  // Checkable only so the menu draws the mark; ConnectMenuItem undoes the
  // toggle that Qt makes on a click.
  action->setCheckable(showsCheckMark);
  return action;
}

void MainWindow::FixWindowSize() {
  int menuHeight = menuBar()->heightForWidth(kClientWidth);
  if (menuHeight < 0) menuHeight = menuBar()->sizeHint().height();
  setFixedSize(kClientWidth, menuHeight + kClientHeight);
}

void MainWindow::ChainTabOrder() {
  const auto names = TabOrderNames();
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    QWidget::setTabOrder(Control(names[i]), Control(names[i + 1]));
  }
}

void MainWindow::BindFields() { passes_ = std::make_unique<FieldPassParts>(*this, edits_, settings_); }

void MainWindow::ConnectEvents() {
  for (const OptionRow& row : kOptionTable) {
    if (row.control != OptionControl::kCheckBox) continue;
    // toggled comes only with a real change, from a click or from setChecked.
    connect(CheckBox(row.option), &QCheckBox::toggled, this,
            [this, option = row.option](bool checked) { settings_.Change({option, checked}); });
  }
  connect(MenuItem("MenuEditCopy"), &QAction::triggered, this, [this] { Synchronizer().CopyActiveField(); });
  connect(MenuItem("MenuEditPaste"), &QAction::triggered, this, [this] { Synchronizer().PasteIntoActiveField(); });
  ConnectMenuItem("MenuFileExit", &MainWindow::ExitClicked);
  ConnectMenuItem("MenuSetupStayInTray", &MainWindow::StayInTrayClicked);
  ConnectMenuItem(ControlName(Option::kStartInTray), &MainWindow::StartInTrayClicked);
  ConnectMenuItem(ControlName(Option::kStayOnTop), &MainWindow::StayOnTopClicked);
  ConnectMenuItem(ControlName(Option::kSignificantFormat), &MainWindow::DisplayFormatClicked);
  ConnectMenuItem("MenuAboutVersion", &MainWindow::VersionClicked);
  ConnectMenuItem("TrayOpen", &MainWindow::OpenClicked);
  ConnectMenuItem("TrayCloseFolders", &MainWindow::CloseFoldersClicked);
}

void MainWindow::ConnectMenuItem(std::string_view name, void (MainWindow::*clicked)()) {
  QAction* action = MenuItem(name);
  connect(action, &QAction::triggered, this, [this, action, clicked](bool checked) {
    // Qt flips a checkable item's mark before `triggered`; put it back so
    // only the handler decides the mark.
    if (action->isCheckable()) action->setChecked(!checked);
    (this->*clicked)();
  });
}

QLineEdit* MainWindow::Edit(int tag) const {
  if (tag < 1 || tag > kFieldCount) return nullptr;
  return edits_[static_cast<std::size_t>(tag - 1)];
}

QCheckBox* MainWindow::CheckBox(Option option) const { return passes_->checkBoxes.Find(option); }

FieldSynchronizer& MainWindow::Synchronizer() { return *passes_->synchronizer; }
QtFieldHost& MainWindow::Host() { return passes_->host; }

QWidget* MainWindow::Control(std::string_view name) const { return findChild<QWidget*>(QtText(name)); }

QAction* MainWindow::MenuItem(std::string_view name) const { return findChild<QAction*>(QtText(name)); }

void MainWindow::SetFormats(const std::string& significantFormat, const std::string& exponentFormat) {
  Synchronizer().SetFormats(significantFormat, exponentFormat);
}

bool MainWindow::SetCheckBox(Option option, bool checked) {
  QCheckBox* box = CheckBox(option);
  Q_ASSERT_X(box != nullptr, "MainWindow::SetCheckBox", "an option that no box shows");
  const int reportsBefore = Host().ErrorReportCount();
  box->setChecked(checked);
  return Host().ErrorReportCount() == reportsBefore;
}

void MainWindow::ShowExpEnableDisable() { Synchronizer().ShowExpEnableDisable(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closeQuery_ && !closeQuery_()) {
    event->ignore();
    return;
  }
  event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  emit WindowShown();
}

void MainWindow::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  emit WindowPainted();
}

}  // namespace manovo2
