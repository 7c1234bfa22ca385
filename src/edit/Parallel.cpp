/*
 * Splits a range into fixed-size pieces that every thread, the caller included, takes in turn from
 * a shared atomic counter. A throw in any piece sets a shared flag, and after that no thread takes
 * a new piece.
 */
#include "edit/Parallel.h"

#include "edit/EditProgress.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Parallel {

int threadCount()
{
    // hardware_concurrency() may return 0 when the core count is unknown, so at least 1 comes
    // back.
    return std::max(1u, std::thread::hardware_concurrency());
}

bool forRange(qint64 count, qint64 grain, const std::function<void(qint64, qint64)>& work, EditProgress* progress)
{
    if (count <= 0)
        return true;
    grain = std::max<qint64>(1, grain);
    // Ceiling division: count 100 with grain 16 gives 7 pieces, the last one covering 96 to 100.
    const qint64 pieces = (count + grain - 1) / grain;
    const int threads = int(std::min<qint64>(threadCount(), pieces));
    std::atomic<qint64> next{0};
    std::atomic<bool> failed{false};
    auto loop = [&] {
        for (;;) {
            const qint64 piece = next.fetch_add(1);
            if (piece >= pieces || failed.load(std::memory_order_relaxed))
                return;
            const qint64 begin = piece * grain;
            const qint64 end = std::min(count, begin + grain);
            try {
                work(begin, end);
            } catch (...) {
                failed = true;
                return;
            }
            if (progress)
                progress->advance(end - begin);
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(loop);
        } catch (...) {
            break; // fewer threads: the pieces still all get done
        }
    }
    // The caller runs the same loop, so with no helper threads at all every piece still runs here.
    loop();
    for (std::thread& t : helpers)
        t.join();
    return !failed;
}
}
