// Worker threads placed beside the thread that starts them.
#include "platform/draad.h"

#include <gtest/gtest.h>

#include <latch>
#include <pthread.h>
#include <sched.h>

TEST(Threads, AWorkerIsMovedOffTheProcessorOfItsStarter) {
    cpu_set_t toegestaan;
    ASSERT_EQ(sched_getaffinity(0, sizeof(toegestaan), &toegestaan), 0);
    if (CPU_COUNT(&toegestaan) < 2) GTEST_SKIP() << "a single processor to run on";
    // The starter may run on two processors only; the worker, which inherits that, must be left
    // the one the starter is not on.
    cpu_set_t twee;
    CPU_ZERO(&twee);
    for (int i = 0; i < CPU_SETSIZE && CPU_COUNT(&twee) < 2; ++i)
        if (CPU_ISSET(i, &toegestaan)) CPU_SET(i, &twee);
    ASSERT_EQ(sched_setaffinity(0, sizeof(twee), &twee), 0);

    std::latch bekeken(1);
    std::thread werker([&] { bekeken.wait(); });
    zetOpAndereProcessor(werker);
    cpu_set_t daar;
    ASSERT_EQ(pthread_getaffinity_np(werker.native_handle(), sizeof(daar), &daar), 0);
    bekeken.count_down();
    werker.join();
    ASSERT_EQ(sched_setaffinity(0, sizeof(toegestaan), &toegestaan), 0);

    EXPECT_EQ(CPU_COUNT(&daar), 1);
    cpu_set_t binnen;
    CPU_AND(&binnen, &daar, &twee);
    EXPECT_TRUE(CPU_EQUAL(&binnen, &daar));
}

TEST(Threads, OneProcessorLeavesTheWorkerWhereItIs) {
    cpu_set_t toegestaan;
    ASSERT_EQ(sched_getaffinity(0, sizeof(toegestaan), &toegestaan), 0);
    const int hier = sched_getcpu();
    ASSERT_GE(hier, 0);
    cpu_set_t een;
    CPU_ZERO(&een);
    CPU_SET(hier, &een);
    ASSERT_EQ(sched_setaffinity(0, sizeof(een), &een), 0);

    std::latch bekeken(1);
    std::thread werker([&] { bekeken.wait(); });
    zetOpAndereProcessor(werker);
    cpu_set_t daar;
    ASSERT_EQ(pthread_getaffinity_np(werker.native_handle(), sizeof(daar), &daar), 0);
    bekeken.count_down();
    werker.join();
    ASSERT_EQ(sched_setaffinity(0, sizeof(toegestaan), &toegestaan), 0);

    EXPECT_TRUE(CPU_EQUAL(&daar, &een));
}
