// A window of one fixed size offers the X11 window manager no resize.
//
// Qt's xcb plugin puts the resize function and the resize handles into the
// _MOTIF_WM_HINTS it writes, whatever the window's flags, and writes them
// again for every new X window and at every change of the flags (stay on
// top). A window manager that takes the hints as they stand (icewm) then
// offers a resize, with handles around the window, for a window that
// cannot change its size. The hints are put right before the window is
// first mapped and again each time Qt has written them.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace manovo2 {

// _MOTIF_WM_HINTS as its five 32-bit items: flags, functions, decorations,
// input mode, status.
using MotifHints = std::array<std::uint32_t, 5>;

// The hints with neither the resize function nor the resize handles;
// nullopt when they already have neither. Where a part is absent (the
// window manager then offers everything) or names what is taken away (its
// "all" bit), the resize is added to what is taken away.
//   {3, 0x2e, 0x3e, 0, 0} (Qt: move, minimize, close) -> {3, 0x2c, 0x3a, 0, 0}
//   {3, 0x2c, 0x3a, 0, 0}                            -> nullopt
//   {0, 0x01, 0x00, 0, 0} (no parts: everything)     -> {3, 0x03, 0x05, 0, 0}
std::optional<MotifHints> WithoutResize(const MotifHints& hints);

class FixedFrameHints final : public QObject, public QAbstractNativeEventFilter {
 public:
  // Keeps the hints of the top-level `window`, a window of fixed size,
  // free of resize while it lives. Does nothing off X11.
  static void Keep(QWidget& window);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FixedFrameHints(xcb_connection_t* connection, unsigned int askedSequence);
  ~FixedFrameHints() override;
  // The atom's number: the answer to the question asked at construction,
  // taken once; 0 (None) when the server could not name it.
  std::uint32_t MotifHintsAtom();
  bool IsKept(std::uint32_t window) const;
  void PutRight(std::uint32_t window);

  xcb_connection_t* connection_;
  std::optional<unsigned int> askedSequence_;  // until the answer is taken
  std::uint32_t motifHints_ = 0;
  std::vector<QPointer<QWidget>> windows_;
};

}  // namespace manovo2
