/*
 * Checks both ends of the small text protocol by which a second start asks the running copy to
 * show itself. Bytes go into a RequestReader through Append, and Next turns them into steps: show
 * the window, take the foreground, wait for more, drop the client, or done. The tables feed it
 * whole, split, joined and malformed requests, since a stream may cut the text anywhere.
 * ForegroundRequest is checked as the sender's side, and AnswerRequests as the loop that runs a
 * handler for each step and then replies.
 */
#include "desktop/second_start.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace manovo2 {
namespace {

using Step = RequestReader::Step;

// Feeds the chunks one after another, collecting the steps after each until
// the reader waits for more or has finished with the client.
std::vector<Step> StepsFor(const std::vector<std::string>& chunks) {
  RequestReader reader;
  std::vector<Step> steps;
  for (const std::string& chunk : chunks) {
    reader.Append(chunk);
    // One chunk can complete several requests, so Next is called again until it returns a step
    // that ends the round. Asking just once would leave FOREGROUND unread when both requests
    // arrive together.
    for (;;) {
      const Step step = reader.Next();
      steps.push_back(step);
      if (step == Step::kWait || step == Step::kDrop || step == Step::kDone) break;
    }
    // After kDrop or kDone the client is finished, so later chunks are not fed.
    if (steps.back() != Step::kWait) break;
  }
  return steps;
}

// The expected list has a kWait for each chunk that leaves the reader open. "ACTIV", "ATE 11",
// "25\n" therefore gives kWait, kWait, then kShowAndRestore and a last kWait, because the third
// chunk completes one request and the reader then wants the next.
struct ReaderCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<Step> expected;
};
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class RequestReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(RequestReaderTest, Steps) { EXPECT_EQ(StepsFor(GetParam().chunks), GetParam().expected); }

// Bytes that can no longer become the expected request are dropped at once, without waiting for a
// newline: "HELLO" and "FOO" have none. A correct beginning such as "ACTIV" waits. The same holds
// inside a token, where "a b" is dropped at its blank.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestReaderTest,
    testing::Values(
        ReaderCase{"ActivateThenForegroundThenDone",
                   {"ACTIVATE 1125\n", "FOREGROUND\n"},
                   {Step::kShowAndRestore, Step::kWait, Step::kTakeForeground, Step::kDone}},
        ReaderCase{"BothRequestsInOneChunk",
                   {"ACTIVATE 1125\nFOREGROUND\n"},
                   {Step::kShowAndRestore, Step::kTakeForeground, Step::kDone}},
        ReaderCase{"RequestSplitAcrossChunksWaits",
                   {"ACTIV", "ATE 11", "25\n"},
                   {Step::kWait, Step::kWait, Step::kShowAndRestore, Step::kWait}},
        ReaderCase{"NothingYetWaits", {""}, {Step::kWait}},
        ReaderCase{"GarbageDroppedBeforeANewline", {"HELLO"}, {Step::kDrop}},
        ReaderCase{"OtherMessageNumberDropped", {"ACTIVATE 1126\n"}, {Step::kDrop}},
        ReaderCase{"CarriageReturnDropped", {"ACTIVATE 1125\r\n"}, {Step::kDrop}},
        ReaderCase{"LowerCaseDropped", {"activate 1125\n"}, {Step::kDrop}},
        ReaderCase{"ForegroundBeforeActivateDropped", {"FOREGROUND\n"}, {Step::kDrop}},
        ReaderCase{"BytesAfterTheLastRequestDropped",
                   {"ACTIVATE 1125\nFOREGROUND\nX"},
                   {Step::kShowAndRestore, Step::kTakeForeground, Step::kDrop}},
        ReaderCase{"PartialGarbageAfterActivateDropped",
                   {"ACTIVATE 1125\n", "FOO"},
                   {Step::kShowAndRestore, Step::kWait, Step::kDrop}},
        ReaderCase{"ForegroundWithATokenSplitWaits",
                   {"ACTIVATE 1125\nFOREGROUND", " launch-42", "_x\n"},
                   {Step::kShowAndRestore, Step::kWait, Step::kWait, Step::kTakeForeground, Step::kDone}},
        ReaderCase{"EmptyTokenDropped", {"ACTIVATE 1125\nFOREGROUND \n"}, {Step::kShowAndRestore, Step::kDrop}},
        ReaderCase{"TokenWithABlankDropped", {"ACTIVATE 1125\nFOREGROUND a b"}, {Step::kShowAndRestore, Step::kDrop}},
        ReaderCase{"TokenWithAControlCharacterDropped",
                   {"ACTIVATE 1125\nFOREGROUND a\tb\n"},
                   {Step::kShowAndRestore, Step::kDrop}},
        ReaderCase{"TokenTooLongDropped",
                   {"ACTIVATE 1125\n", "FOREGROUND " + std::string(kMaxActivationTokenBytes + 1, 't') + "\n"},
                   {Step::kShowAndRestore, Step::kWait, Step::kDrop}},
        // A valid start followed by a flood must not be buffered without end.
        ReaderCase{"FloodAfterValidPrefixDropped", {"ACTIV", std::string(1 << 20, 'A')}, {Step::kWait, Step::kDrop}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(RequestReaderTest, KeepsTheTokenOfTheForegroundRequest) {
  // Covers the shortest token, one of exactly the permitted length, and none at all. The table
  // above drops a token one byte longer. '~' is the last printable ASCII character, so it checks
  // the upper end of the accepted characters.
  for (const std::string& token : {std::string("t"), std::string(kMaxActivationTokenBytes, '~'), std::string("")}) {
    RequestReader reader;
    reader.Append(std::string(kActivateRequest) + ForegroundRequest(token));
    EXPECT_EQ(reader.Next(), Step::kShowAndRestore);
    EXPECT_EQ(reader.Next(), Step::kTakeForeground) << token;
    // The token is read after kTakeForeground has been returned, the step that completes the
    // request carrying it.
    EXPECT_EQ(reader.ActivationToken(), token);
    EXPECT_EQ(reader.Next(), Step::kDone);
  }
}

// A token that cannot travel costs only the token: the request still goes out in its bare form.
// The newline case matters most, since "a\nACTIVATE" sent as it is would end the line early and
// start a second request.
TEST(ForegroundRequestTest, SendsOnlyATokenThatCanTravel) {
  EXPECT_EQ(ForegroundRequest(""), "FOREGROUND\n");
  EXPECT_EQ(ForegroundRequest("abc_123"), "FOREGROUND abc_123\n");
  EXPECT_EQ(ForegroundRequest("a b"), "FOREGROUND\n");
  EXPECT_EQ(ForegroundRequest("a\nACTIVATE"), "FOREGROUND\n");
  EXPECT_EQ(ForegroundRequest(std::string(kMaxActivationTokenBytes + 1, 'x')), "FOREGROUND\n");
}

// Both chunks are appended before the first Next, so the overflow has to be remembered by the
// reader itself. A valid request arriving afterwards must not bring it back.
TEST(RequestReaderTest, StaysDroppedAfterOverflow) {
  RequestReader reader;
  reader.Append(std::string(kMaxRequestBytes + 1, 'A'));
  reader.Append("ACTIVATE 1125\n");
  EXPECT_EQ(reader.Next(), Step::kDrop);
}

// The running copy's side: each handler runs before its reply, and nothing
// runs after a reply that could not be sent or after garbage.
class RecordingCopy final : public RunningCopy {
 public:
  // Handlers and the reply callback below write to the same log, which is what makes their order
  // visible.
  void ShowAndRestoreWindow() override { log += "show;"; }
  void TakeForeground(std::string_view token) override { log += "foreground(" + std::string(token) + ");"; }
  std::string log;
};

// In the rows, 9 replies is more than a client can use up here, so sending does not fail; 0 makes
// the first reply fail.
struct AnswerCase {
  const char* bytes;
  int repliesThatGo;  // sendOk fails after this many
  bool staysOpen;
  const char* log;
};

TEST(AnswerRequestsTest, RepliesAfterEachHandlerAndStopsAtTheFirstFailure) {
  const AnswerCase cases[] = {
      {"ACTIVATE 1125\n", 9, true, "show;ok;"},
      {"ACTIVATE 1125\nFOREGROUND tok-1\n", 9, false, "show;ok;foreground(tok-1);ok;"},
      {"ACTIVATE 1125\nFOREGROUND\n", 9, false, "show;ok;foreground();ok;"},
      {"ACTIVATE 1125\nFOREGROUND\n", 0, false, "show;"},
      {"ACTIVATE 1125\nHELLO\n", 9, false, "show;ok;"},
      {"HELLO", 9, false, ""},
  };
  for (const AnswerCase& c : cases) {
    RequestReader reader;
    RecordingCopy copy;
    int sent = 0;
    reader.Append(c.bytes);
    // The callback stands for sending "ok" and returns false once the allowed number is used up.
    // With 0 allowed, the window is shown but no "ok;" is logged and the foreground handler must
    // not run, although its request is already in the buffer. The result is true only for the row
    // that still waits for a second request.
    const bool open = AnswerRequests(reader, copy, [&] {
      if (sent == c.repliesThatGo) return false;
      ++sent;
      copy.log += "ok;";
      return true;
    });
    EXPECT_EQ(open, c.staysOpen) << c.bytes;
    EXPECT_EQ(copy.log, c.log) << c.bytes;
  }
}

}  // namespace
}  // namespace manovo2
