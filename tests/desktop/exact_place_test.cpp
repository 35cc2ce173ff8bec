// Asking the window manager again for the exact pixel until the framed
// window has stood on it for a while, against a window that goes where it
// is scripted to.
#include "desktop/exact_place.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace manovo2 {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// A framed window (or none) that writes down every request.
class RecordingMover final : public FrameMover {
 public:
  std::optional<ScreenPoint> corner;  // nullopt: not framed
  // When false, a move is logged but corner stays put, which plays a window manager that ignores
  // requests.
  bool windowManagerObeys = true;
  Log log;

  std::optional<ScreenPoint> FrameCorner() override { return corner; }
  void MoveFrameTo(ScreenPoint to) override {
    log.push_back("Move(" + std::to_string(to.x) + "," + std::to_string(to.y) + ")");
    if (windowManagerObeys) corner = to;
  }
  void LookAgainAfter(std::chrono::milliseconds delay) override {
    log.push_back("LookAgain(" + std::to_string(delay.count()) + ")");
  }
  // Hands over the log and empties it, so each expectation covers only the calls since the
  // previous Take.
  Log Take() {
    Log taken;
    taken.swap(log);
    return taken;
  }
};

class ExactPlaceTest : public testing::Test {
 protected:
  // Times are offsets from the clock's zero point and are passed in, so the tests run without
  // waiting.
  static ExactPlace::Clock::time_point At(std::chrono::milliseconds since) {
    return ExactPlace::Clock::time_point{} + since;
  }
  void Look(std::chrono::milliseconds since) { exact.Look(mover, At(since)); }
  // Plays the arrival of a delayed look that LookAgainAfter asked for; Look plays a move or paint
  // event.
  void LookAgain(std::chrono::milliseconds since) { exact.LookAgainArrived(mover, At(since)); }

  static constexpr ScreenPoint kPixel{301, 201};
  static constexpr ScreenPoint kQtsRounding{302, 201};
  RecordingMover mover;
  ExactPlace exact;
};

TEST_F(ExactPlaceTest, AWindowNotYetFramedWaitsForItsNextMoveOrPaint) {
  exact.Want(kPixel);
  Look(0ms);
  // Without a frame there is neither a move nor a timer, so only the next event can carry the work
  // on.
  EXPECT_EQ(mover.Take(), Log{});
  EXPECT_TRUE(exact.Pending());
  mover.corner = kQtsRounding;
  Look(10ms);
  EXPECT_EQ(mover.Take(), (Log{"Move(301,201)", "LookAgain(150)"}));
}

TEST_F(ExactPlaceTest, KeepsOneLookAgainDueAtATime) {
  mover.corner = kQtsRounding;
  mover.windowManagerObeys = false;
  exact.Want(kPixel);
  Look(0ms);
  Look(20ms);  // a move event before the look-again
  // The second look repeats the move but adds no timer, because the first one is still due.
  EXPECT_EQ(mover.Take(), (Log{"Move(301,201)", "LookAgain(150)", "Move(301,201)"}));
  LookAgain(150ms);
  EXPECT_EQ(mover.Take(), (Log{"Move(301,201)", "LookAgain(150)"}));
}

TEST_F(ExactPlaceTest, DoneOnceTheWindowHasStoodOnThePixelLongerThanTheSettlingTime) {
  mover.corner = kPixel;
  exact.Want(kPixel);
  Look(0ms);
  for (const auto t : {150ms, 300ms, 450ms, 600ms}) LookAgain(t);
  EXPECT_TRUE(exact.Pending()) << "600 ms on the pixel is not yet more than 600";
  // Log(5, ...) is five equal entries: one from the first look and one from each of the four that
  // followed.
  EXPECT_EQ(mover.Take(), (Log(5, "LookAgain(150)")));
  LookAgain(750ms);
  EXPECT_FALSE(exact.Pending());
  EXPECT_EQ(mover.Take(), Log{}) << "no move and no further look";
}

// Qt sends its own scaled corner again while it finishes showing a window.
TEST_F(ExactPlaceTest, AWindowMovedOffThePixelIsAskedBackAndMustStandAnew) {
  mover.corner = kPixel;
  exact.Want(kPixel);
  Look(0ms);
  mover.corner = kQtsRounding;
  LookAgain(500ms);
  EXPECT_EQ(mover.Take(), (Log{"LookAgain(150)", "Move(301,201)", "LookAgain(150)"}));
  // The look at 500 ms only asked the window back. This one is the first to find it on the pixel,
  // so the standing time counts from 650: 550 ms at 1200, and 650 ms at 1300, which exceeds 600.
  LookAgain(650ms);
  LookAgain(1200ms);
  EXPECT_TRUE(exact.Pending()) << "550 ms since it came back";
  LookAgain(1300ms);
  EXPECT_FALSE(exact.Pending());
}

TEST_F(ExactPlaceTest, GivesUpAfterTheLastRequestAndWantStartsTheCountAfresh) {
  mover.corner = kQtsRounding;
  mover.windowManagerObeys = false;
  exact.Want(kPixel);
  for (int i = 0; i < kMaxExactPlaceRequests; ++i) LookAgain(std::chrono::milliseconds(150 * i));
  EXPECT_EQ(mover.Take().size(), 2u * kMaxExactPlaceRequests) << "a move and a look-again each time";
  // With the requests used up, this look ends the wait without a move or a timer, although the
  // window is still off the pixel.
  LookAgain(2000ms);
  EXPECT_FALSE(exact.Pending());
  EXPECT_EQ(mover.Take(), Log{});

  // Without a fresh count the look below would give up at once.
  exact.Want(kPixel);  // framed anew after a flag change
  Look(3000ms);
  EXPECT_EQ(mover.Take(), (Log{"Move(301,201)", "LookAgain(150)"}));
}

TEST_F(ExactPlaceTest, StopAsksNoMore) {
  mover.corner = kQtsRounding;
  exact.Want(kPixel);
  // Stop comes before the first look, so not even one request may go out.
  exact.Stop();
  Look(0ms);
  EXPECT_FALSE(exact.Pending());
  EXPECT_EQ(mover.Take(), Log{});
}

}  // namespace
}  // namespace manovo2
