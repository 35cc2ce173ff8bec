// Where the start-up time goes: with MANOVO2_TRACE_STARTUP=1 in the
// environment, each mark prints to stderr the milliseconds since the
// previous one and since main began; the first also prints the processor
// time spent before main (exec, dynamic linking, static constructors).
// Without the variable a mark costs one flag test.
//   startup: exec to main (cpu)      4.1 ms
//   startup: QApplication           18.3 ms  (at 18.3 ms)
#pragma once

namespace manovo2 {

void MarkStartupPhase(const char* finishedPhase);

}  // namespace manovo2
