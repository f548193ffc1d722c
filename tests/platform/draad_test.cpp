// Worker threads placed beside the thread that starts them.
#include "platform/draad.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

namespace {

cpu_set_t toegestaan() {
    cpu_set_t m;
    CPU_ZERO(&m);
    EXPECT_EQ(sched_getaffinity(0, sizeof(m), &m), 0);
    return m;
}

// The processors a worker may run on as its work begins, started by this thread while that may
// run on `starter` only. Afterwards this thread may run where it could before.
cpu_set_t plekVanWerker(const cpu_set_t& starter) {
    const cpu_set_t eerder = toegestaan();
    EXPECT_EQ(sched_setaffinity(0, sizeof(starter), &starter), 0);
    cpu_set_t daar;
    CPU_ZERO(&daar);
    std::thread werker = startElders([&] { daar = toegestaan(); });
    werker.join();
    EXPECT_EQ(sched_setaffinity(0, sizeof(eerder), &eerder), 0);
    return daar;
}

} // namespace

TEST(Threads, AWorkerIsMovedOffTheProcessorOfItsStarter) {
    const cpu_set_t alle = toegestaan();
    if (CPU_COUNT(&alle) < 2) GTEST_SKIP() << "a single processor to run on";
    // With the starter on one of two processors, the worker, which inherits both, must be left
    // the other.
    cpu_set_t twee;
    CPU_ZERO(&twee);
    for (int i = 0; i < CPU_SETSIZE && CPU_COUNT(&twee) < 2; ++i)
        if (CPU_ISSET(i, &alle)) CPU_SET(i, &twee);
    const cpu_set_t daar = plekVanWerker(twee);
    EXPECT_EQ(CPU_COUNT(&daar), 1);
    cpu_set_t binnen;
    CPU_AND(&binnen, &daar, &twee);
    EXPECT_TRUE(CPU_EQUAL(&binnen, &daar));
}

TEST(Threads, OneProcessorLeavesTheWorkerWhereItIs) {
    cpu_set_t een;
    CPU_ZERO(&een);
    CPU_SET(sched_getcpu(), &een);
    const cpu_set_t daar = plekVanWerker(een);
    EXPECT_TRUE(CPU_EQUAL(&daar, &een));
}

TEST(Threads, AWorkerThatEndsAtOnceLeavesItsStarterAlone) {
    // Work that is done before it could have been placed: the starter keeps every processor.
    const cpu_set_t eerder = toegestaan();
    for (int i = 0; i < 200; ++i)
        startElders([] {}).join();
    const cpu_set_t na = toegestaan();
    EXPECT_TRUE(CPU_EQUAL(&na, &eerder));
}
