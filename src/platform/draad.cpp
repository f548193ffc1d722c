#include "platform/draad.h"

#include <pthread.h>
#include <sched.h>

void zetOpAndereProcessor(std::thread& draad) {
    cpu_set_t toegestaan;
    CPU_ZERO(&toegestaan);
    if (!draad.joinable() || sched_getaffinity(0, sizeof(toegestaan), &toegestaan) != 0) return;
    const int hier = sched_getcpu();
    if (hier < 0 || !CPU_ISSET(hier, &toegestaan) || CPU_COUNT(&toegestaan) < 2) return;
    CPU_CLR(hier, &toegestaan);
    // Not yet running (this thread holds the processor), so it is moved at once.
    pthread_setaffinity_np(draad.native_handle(), sizeof(toegestaan), &toegestaan);
}
