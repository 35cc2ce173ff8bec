// The toolkit's floor for the whole-process scripts: a bare Qt window with
// the same number of line edits and a menu bar, and nothing else. What
// Manovo2 costs above this is ours; what this costs is Qt's and X's.
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

namespace {

constexpr int kFields = 18;
constexpr int kColumns = 2;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Floor"));
  window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
  auto* fields = new QWidget(&window);
  auto* grid = new QGridLayout(fields);
  for (int i = 0; i < kFields; ++i) grid->addWidget(new QLineEdit(fields), i / kColumns, i % kColumns);
  window.setCentralWidget(fields);
  window.show();
  return app.exec();
}
