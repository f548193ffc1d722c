#pragma once

#include <functional>
#include <thread>

// Starts `werk` on a new thread placed off the processor the calling thread runs on. Linux starts
// a new thread on its parent's processor and spreads it to an idle one only after a while; work
// handed to a thread to run beside the caller for a few milliseconds (as at start-up) would
// meanwhile share one processor with it and gain nothing. With a single processor to run on, the
// thread runs where it can.
std::thread startElders(std::function<void()> werk);
