#include "platform/x11_fixed_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/xcb_reply.h"

namespace manovo2 {
namespace {

// The Motif window manager's hint bits, as Qt and the window managers read
// them.
constexpr std::uint32_t kFunctionsPart = 1U << 0;
constexpr std::uint32_t kDecorationsPart = 1U << 1;
constexpr std::uint32_t kAllBit = 1U << 0;  // in either part: "all but those listed"
constexpr std::uint32_t kResizeFunction = 1U << 1;
constexpr std::uint32_t kResizeHandles = 1U << 2;

enum Item { kFlags, kFunctions, kDecorations };

// Takes `bit` out of one part of the hints; false when it is out already.
bool TakeOut(MotifHints& hints, std::uint32_t part, Item item, std::uint32_t bit) {
  std::uint32_t& value = hints[item];
  if (!(hints[kFlags] & part)) {
    hints[kFlags] |= part;
    value = kAllBit | bit;
    return true;
  }
  if (value & kAllBit) {
    if (value & bit) return false;
    value |= bit;
    return true;
  }
  if (!(value & bit)) return false;
  value &= ~bit;
  return true;
}

FixedFrameHints* instance = nullptr;

}  // namespace

std::optional<MotifHints> WithoutResize(const MotifHints& hints) {
  MotifHints result = hints;
  const bool functions = TakeOut(result, kFunctionsPart, kFunctions, kResizeFunction);
  const bool decorations = TakeOut(result, kDecorationsPart, kDecorations, kResizeHandles);
  if (!functions && !decorations) return std::nullopt;
  return result;
}

FixedFrameHints::FixedFrameHints(xcb_connection_t* connection, unsigned int askedSequence)
    : QObject(qApp), connection_(connection), askedSequence_(askedSequence) {
  qApp->installNativeEventFilter(this);
}

// A program that never shows its windows leaves no answer behind.
FixedFrameHints::~FixedFrameHints() {
  if (askedSequence_) xcb_discard_reply(connection_, *askedSequence_);
}

std::uint32_t FixedFrameHints::MotifHintsAtom() {
  if (askedSequence_) motifHints_ = AtomAnswer(connection_, {*std::exchange(askedSequence_, std::nullopt)});
  return motifHints_;
}

// The atom is asked for here and its answer taken at the first show: the
// window is built meanwhile instead of waiting for the X server.
void FixedFrameHints::Keep(QWidget& window) {
  if (instance == nullptr) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    instance = new FixedFrameHints(connection, AskAtom(connection, "_MOTIF_WM_HINTS").sequence);
    xcb_flush(connection);
    QObject::connect(instance, &QObject::destroyed, [] { instance = nullptr; });
  }
  std::erase_if(instance->windows_, [](const QPointer<QWidget>& kept) { return kept.isNull(); });
  instance->windows_.emplace_back(&window);
  // Qt has made the X window and written its hints by the time the window
  // is told it shows; the window manager has not seen it yet.
  window.installEventFilter(instance);
}

bool FixedFrameHints::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    const QWindow* native = static_cast<QWidget*>(watched)->windowHandle();
    if (native != nullptr && native->handle() != nullptr) PutRight(static_cast<std::uint32_t>(native->winId()));
  }
  return QObject::eventFilter(watched, event);
}

// Each new X window and each change of the flags: Qt has written the hints
// again, and the X server tells of it.
bool FixedFrameHints::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
  if (change->state != XCB_PROPERTY_NEW_VALUE) return false;
  const std::uint32_t motifHints = MotifHintsAtom();
  if (motifHints != XCB_ATOM_NONE && change->atom == motifHints && IsKept(change->window)) PutRight(change->window);
  return false;
}

bool FixedFrameHints::IsKept(std::uint32_t window) const {
  return std::any_of(windows_.begin(), windows_.end(), [window](const QPointer<QWidget>& kept) {
    // winId() would make a native window that does not exist yet.
    const QWindow* native = kept ? kept->windowHandle() : nullptr;
    return native != nullptr && native->handle() != nullptr && static_cast<std::uint32_t>(native->winId()) == window;
  });
}

// Our own write comes back as a change too; it then needs nothing.
void FixedFrameHints::PutRight(std::uint32_t window) {
  if (MotifHintsAtom() == XCB_ATOM_NONE) return;
  constexpr std::uint32_t kItems = std::tuple_size_v<MotifHints>;
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, motifHints_, motifHints_, 0, kItems), nullptr));
  if (!reply || reply->format != 32 || reply->value_len != kItems) return;
  MotifHints hints;
  std::memcpy(hints.data(), xcb_get_property_value(reply.get()), sizeof(hints));
  const std::optional<MotifHints> fixed = WithoutResize(hints);
  if (!fixed) return;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, motifHints_, motifHints_, 32, kItems, fixed->data());
  xcb_flush(connection_);
}

}  // namespace manovo2
