// The floor's window: the program's window as the toolkit alone would show
// it. The same controls at the same places with the same Japanese captions,
// the same menu bar and the same font request, so that the floor pays for
// the same fonts; no field logic, settings, tray or single instance.
#pragma once

#include <QMainWindow>

#include <array>

class QLineEdit;

namespace manovo2 {

class FloorForm final : public QMainWindow {
 public:
  FloorForm();

  // The field of `tag` 1..18.
  QLineEdit* Edit(int tag) const { return edits_.at(static_cast<std::size_t>(tag - 1)); }

 private:
  void CreateControls();
  void CreateMenus();

  std::array<QLineEdit*, 18> edits_{};
};

}  // namespace manovo2
