// A file size limit (`ulimit -f`, prlimit --fsize) raises SIGXFSZ in a
// process whose write goes past it, and by default that signal ends the
// process: the settings or the output would be lost with it. Ignored, the
// write fails with EFBIG instead, and is handled like any failed write.
#pragma once

namespace manovo2 {

// Call at program start, before anything is written.
void IgnoreFileSizeLimitSignal();

}  // namespace manovo2
