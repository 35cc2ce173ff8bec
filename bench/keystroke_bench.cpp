// One key typed into a field of the real main window (offscreen platform),
// until the seventeen other fields hold their new texts and the window has
// repainted: what a user waits for at every keystroke. Plain and exponent
// style; the medians of the repetitions are the figures. Beside it the
// floor: the same window built by the toolkit alone, which on each key sets
// the seventeen other fields from snprintf.
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/floor_form.h"
#include "settings/settings_file.h"
#include "ui/main_window.h"

namespace {

constexpr int kTypedField = 3;
constexpr int kWatchedField = 1;
constexpr int kMaxEventRounds = 1000;

// Counts the window's update requests: Qt paints every dirty widget of the
// window and flushes it to the screen when it handles one. Qt posts them to
// the top-level widget (and on some platforms to its QWindow).
class PaintCounter final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) ++paints;
    return false;
  }
  long paints = 0;
};

// Types into `typed` until the window has repainted with `watched` changed,
// once per iteration.
void MeasureKeystrokes(benchmark::State& state, QWidget& window, QLineEdit& typed, const QLineEdit& watched) {
  typed.setFocus();
  typed.selectAll();
  QTest::keyClicks(&typed, QStringLiteral("1"));
  QCoreApplication::processEvents();

  PaintCounter counter;
  window.installEventFilter(&counter);
  window.windowHandle()->installEventFilter(&counter);
  bool appended = false;
  for (auto _ : state) {
    const long paintsBefore = counter.paints;
    const QString before = watched.text();
    // Alternately a digit and Backspace (1, 15, 1, ...): every key changes
    // the value in its leading digits, so every field changes.
    QTest::keyClick(&typed, appended ? Qt::Key_Backspace : Qt::Key_5);
    appended = !appended;
    int rounds = 0;
    while (counter.paints == paintsBefore && ++rounds < kMaxEventRounds) QCoreApplication::processEvents();
    if (rounds >= kMaxEventRounds || watched.text() == before) {
      state.SkipWithError("the key changed no field, or the window did not repaint");
      break;
    }
  }
  window.removeEventFilter(&counter);
  window.windowHandle()->removeEventFilter(&counter);
}

void BM_Keystroke(benchmark::State& state) {
  QTemporaryDir folder;
  manovo2::SettingsFile settings(std::filesystem::path(folder.path().toStdString()) / "manovo2.ini");
  manovo2::MainWindow window(settings);
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowExposed(&window)) return state.SkipWithError("the window was not exposed");
  if (state.range(0) != 0) window.CheckBox(manovo2::Option::kShowExpFormat)->click();
  MeasureKeystrokes(state, window, *window.Edit(kTypedField), *window.Edit(kWatchedField));
  state.SetLabel(state.range(0) != 0 ? "exponent style" : "plain");
}

// The floor's answer to a key: the typed text read by strtold and the
// seventeen other fields set from snprintf, each with a factor of its own.
void SetOtherFieldsFromSnprintf(manovo2::FloorForm& window, const QString& text) {
  const long double value = std::strtold(text.toLatin1().constData(), nullptr);
  char buffer[64];
  for (int tag = 1; tag <= manovo2::kFieldCount; ++tag) {
    if (tag == kTypedField) continue;
    std::snprintf(buffer, sizeof buffer, "%.5Lg", value * (tag + 0.5L));
    window.Edit(tag)->setText(QString::fromLatin1(buffer));
  }
}

void BM_KeystrokeFloor(benchmark::State& state) {
  manovo2::FloorForm window;
  QObject::connect(window.Edit(kTypedField), &QLineEdit::textEdited, &window,
                   [&window](const QString& text) { SetOtherFieldsFromSnprintf(window, text); });
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowExposed(&window)) return state.SkipWithError("the window was not exposed");
  MeasureKeystrokes(state, window, *window.Edit(kTypedField), *window.Edit(kWatchedField));
  state.SetLabel("floor: snprintf into the same window");
}

// Run with --benchmark_enable_random_interleaving=true (scripts/bench.sh
// does) so that ours and the floor alternate and a busy machine weighs on
// both alike.
BENCHMARK(BM_Keystroke)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeFloor)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Keystroke)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
