// The toolkit's floor for the whole-process scripts (startup.sh, idle.sh,
// memory.sh): the program's window with its Japanese captions and font, and
// nothing behind it. What Manovo2 costs above this is ours; what this costs
// is Qt's, the fonts' and X's.
#include <QApplication>

#include "bench/floor_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  manovo2::FloorForm window;
  window.show();
  return app.exec();
}
