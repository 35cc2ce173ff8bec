// The activation protocol reader over any bytes cut into any chunks, driven
// as the running copy drives it: a request is acted on only when the client
// sent exactly its bytes, in order, once; and the one valid exchange is
// understood however it is cut up.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "desktop/second_start.h"
#include "fuzz/fuzz_check.h"

using manovo2::RequestReader;
using manovo2::fuzz::Check;
using Step = RequestReader::Step;

namespace {

// Feeds the chunks as the server's read loop does; the steps it acted on
// and the last step it saw.
struct Outcome {
  int showAndRestore = 0;
  int takeForeground = 0;
  Step last = Step::kWait;
};

Outcome Serve(FuzzedDataProvider& cuts, const std::string& stream) {
  RequestReader reader;
  Outcome outcome;
  std::size_t sent = 0;
  while (sent < stream.size()) {
    const std::size_t chunk = cuts.ConsumeIntegralInRange<std::size_t>(1, stream.size() - sent);
    reader.Append(std::string_view(stream).substr(sent, chunk));
    sent += chunk;
    for (Step step = reader.Next();; step = reader.Next()) {
      outcome.last = step;
      if (step == Step::kShowAndRestore) {
        ++outcome.showAndRestore;
        Check(outcome.takeForeground == 0, "show-and-restore after foreground");
        Check(stream.starts_with(manovo2::kActivateRequest), "show-and-restore without its exact request");
      } else if (step == Step::kTakeForeground) {
        ++outcome.takeForeground;
        Check(outcome.showAndRestore == 1, "foreground before show-and-restore");
        Check(stream.substr(manovo2::kActivateRequest.size())
                  .starts_with(manovo2::ForegroundRequest(reader.ActivationToken())),
              "foreground without its exact request");
      } else {
        break;
      }
    }
    if (outcome.last == Step::kDrop || outcome.last == Step::kDone) break;
  }
  Check(outcome.showAndRestore <= 1 && outcome.takeForeground <= 1, "a request acted on twice");
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool valid = input.ConsumeBool();
  const std::size_t cutBytes = input.ConsumeIntegralInRange<std::size_t>(0, 64);
  const std::string cuts = input.ConsumeBytesAsString(cutBytes);
  const std::string exchange = std::string(manovo2::kActivateRequest) + std::string(manovo2::kForegroundRequest);
  const std::string stream = valid ? exchange : input.ConsumeRemainingBytesAsString();

  FuzzedDataProvider cutInput(reinterpret_cast<const std::uint8_t*>(cuts.data()), cuts.size());
  const Outcome outcome = Serve(cutInput, stream);
  if (stream == exchange) {
    Check(outcome.showAndRestore == 1 && outcome.takeForeground == 1 && outcome.last == Step::kDone,
          "the valid exchange was not understood");
  }
  return 0;
}
