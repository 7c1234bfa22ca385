#pragma once
#include <QtGlobal>

#include <algorithm>
#include <atomic>

// How far a running edit has come. The edit advances it from its worker
// threads; the window reads it from the user-interface thread.
class EditProgress {
public:
    void start(qint64 total)
    {
        m_done.store(0, std::memory_order_relaxed);
        m_total.store(total > 0 ? total : 1, std::memory_order_relaxed);
    }
    void advance(qint64 units) { m_done.fetch_add(units, std::memory_order_relaxed); }
    int percent() const
    {
        const qint64 total = m_total.load(std::memory_order_relaxed);
        const qint64 done = m_done.load(std::memory_order_relaxed);
        return int(std::min<qint64>(100, done * 100 / total));
    }

private:
    std::atomic<qint64> m_total{1};
    std::atomic<qint64> m_done{0};
};
