/*
 * Keeps asking a FrameMover for the wanted corner, driven by outside calls to Look and by its own
 * look-again, until the frame has settled there or the requests run out.
 */
#include "desktop/exact_place.h"

namespace manovo2 {

void ExactPlace::Want(ScreenPoint corner) {
  wanted_ = corner;
  requests_ = 0;
  onPixelSince_.reset();
}

void ExactPlace::Look(FrameMover& mover, Clock::time_point now) {
  if (!wanted_) return;
  const std::optional<ScreenPoint> corner = mover.FrameCorner();
  if (!corner) return;
  const ScreenPoint wanted = *wanted_;
  if (corner->x == wanted.x && corner->y == wanted.y) {
    if (!onPixelSince_) onPixelSince_ = now;
    if (now - *onPixelSince_ > kExactPlaceSettled) {
      wanted_.reset();
      return;
    }
  } else {
    onPixelSince_.reset();
    if (requests_ >= kMaxExactPlaceRequests) {
      wanted_.reset();
      return;
    }
    ++requests_;
    mover.MoveFrameTo(wanted);
  }
  if (lookAgainDue_) return;
  lookAgainDue_ = true;
  mover.LookAgainAfter(kExactPlaceRecheck);
}

void ExactPlace::LookAgainArrived(FrameMover& mover, Clock::time_point now) {
  // Cleared before Look, which would otherwise see a look-again still due and schedule no further
  // one.
  lookAgainDue_ = false;
  Look(mover, now);
}

}  // namespace manovo2
