// What a start pays to use the window's kept font answers before its first
// show: the key (the font database already filled, as the window's font
// substitutes fill it) and reading the file of a real window's answers.
// Run offscreen; the medians are the figures.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>

#include "settings/settings_file.h"
#include "ui/main_window.h"
#include "ui/main_window_font.h"
#include "ui/window_font_answers.h"

namespace {

void BM_FontAnswersKey(benchmark::State& state) {
  manovo2::InstallWindowFontSubstitutes();
  for (auto _ : state) benchmark::DoNotOptimize(manovo2::FontAnswersKey());
}

void BM_ReadKeptFontAnswers(benchmark::State& state) {
  QTemporaryDir folder;
  const std::filesystem::path root = folder.path().toStdString();
  manovo2::SettingsFile settings(root / "manovo2.ini");
  manovo2::FontAnswers answers;
  {
    manovo2::MainWindow window(settings);
    answers = window.UsedFontAnswers();
  }
  answers.key = manovo2::FontAnswersKey();
  const std::filesystem::path file = root / "cache" / "manovo2" / "window-fonts";
  if (!manovo2::KeepFontAnswers(file, answers)) return state.SkipWithError("the answers were not written");
  for (auto _ : state) {
    const auto read = manovo2::ReadKeptFontAnswers(file, answers.key);
    if (!read) return state.SkipWithError("the answers did not read back");
    benchmark::DoNotOptimize(read);
  }
  state.SetLabel(std::to_string(std::filesystem::file_size(file)) + " bytes");
}

BENCHMARK(BM_FontAnswersKey)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadKeptFontAnswers)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
