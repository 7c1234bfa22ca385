#pragma once
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

// One piece of slow work at a time (looking for scanners, opening one) off
// the user-interface thread; its result comes back on the owner's thread.
// Destroying the task waits for the work, which then reports to nobody.
class BackgroundTask : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTask(QObject* parent = nullptr) : QObject(parent) {}
    ~BackgroundTask() override { waitForIdle(); }

    bool isBusy() const { return m_thread && m_thread->isRunning(); }
    void waitForIdle()
    {
        if (m_thread)
            m_thread->wait();
    }

    template <typename Result>
    void run(std::function<Result()> work, std::function<void(const Result&)> done)
    {
        waitForIdle();
        auto result = std::make_shared<Result>();
        m_thread.reset(QThread::create([work, result] { *result = work(); }));
        connect(m_thread.get(), &QThread::finished, this, [done, result] { done(*result); }, Qt::QueuedConnection);
        m_thread->start();
    }

private:
    std::unique_ptr<QThread> m_thread;
};
