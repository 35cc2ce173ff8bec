// A write to a pipe or socket whose reader has gone raises SIGPIPE, whose
// default action ends the process: one message on a standard error that
// nobody reads any more would end the window and lose its settings.
// Caught by a handler that does nothing, the write fails with EPIPE instead,
// and the window program has nobody to tell of that. A caught signal,
// unlike an ignored one, has its default back in every program started
// from here (exec resets it), so their pipelines end as they should.
#pragma once

namespace manovo2 {

// Call at program start, before anything is written.
void LetBrokenPipesFailWrites();

}  // namespace manovo2
