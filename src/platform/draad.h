#pragma once

#include <thread>

// Moves `draad`, just started, off the processor the calling thread runs on. Linux starts a new
// thread on its parent's processor and spreads it to an idle one only after a while; work handed
// to a thread to run beside the caller for a few milliseconds (as at start-up) would meanwhile
// share one processor with it and gain nothing. Does nothing with a single processor to run on.
void zetOpAndereProcessor(std::thread& draad);
