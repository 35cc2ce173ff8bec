// The window tests need a QApplication for their whole run.
#include <QApplication>

#include <gtest/gtest.h>

#include "core/number_locale.h"

int main(int argc, char** argv) {
  // Test discovery runs this program at build time, where there may be no
  // display; ctest sets the same platform.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The expected texts are written with "." as the decimal mark, whatever
  // the machine's locale; a test of another mark sets its own.
  manovo2::SetCurrentNumberLocale(manovo2::NumberLocale{});
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
