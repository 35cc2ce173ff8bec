#include "desktop/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace manovo2 {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

bool TraceWanted() {
  const char* value = std::getenv("MANOVO2_TRACE_STARTUP");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

double ProcessorMilliseconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

}  // namespace

void MarkStartupPhase(const char* finishedPhase) {
  static const bool wanted = TraceWanted();
  if (!wanted) return;
  static Clock::time_point start;
  static Clock::time_point previous;
  const Clock::time_point now = Clock::now();
  if (start == Clock::time_point{}) {
    std::fprintf(stderr, "startup: %-36s %7.1f ms\n", "exec to main (cpu)", ProcessorMilliseconds());
    start = previous = now;
    return;
  }
  std::fprintf(stderr, "startup: %-36s %7.1f ms  (at %.1f ms)\n", finishedPhase, Milliseconds(now - previous),
               Milliseconds(now - start));
  previous = now;
}

}  // namespace manovo2
