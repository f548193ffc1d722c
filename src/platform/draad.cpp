#include "platform/draad.h"

#include <memory>
#include <pthread.h>
#include <sched.h>
#include <semaphore>

namespace {

void zetElders(std::thread& draad) {
    cpu_set_t toegestaan;
    CPU_ZERO(&toegestaan);
    if (sched_getaffinity(0, sizeof(toegestaan), &toegestaan) != 0) return;
    const int hier = sched_getcpu();
    if (hier < 0 || !CPU_ISSET(hier, &toegestaan) || CPU_COUNT(&toegestaan) < 2) return;
    CPU_CLR(hier, &toegestaan);
    pthread_setaffinity_np(draad.native_handle(), sizeof(toegestaan), &toegestaan);
}

} // namespace

std::thread startElders(std::function<void()> werk) {
    // The thread waits to be placed: one that had already ended would have no thread id left,
    // and the placement would then fall on the caller itself.
    auto geplaatst = std::make_shared<std::binary_semaphore>(0);
    std::thread draad([geplaatst, werk = std::move(werk)] {
        geplaatst->acquire();
        werk();
    });
    zetElders(draad);
    geplaatst->release();
    return draad;
}
