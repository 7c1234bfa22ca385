#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Files waiting to be opened. Until the window has finished starting they
// are held, so the file it was started with opens first and files handed
// over meanwhile follow in the order they came. A file that arrives while
// another is opening (its message box runs the event loop) waits its turn.
class OpenQueue {
public:
    explicit OpenQueue(std::function<void(const QString& path)> open);

    void add(const QString& path);
    // Start-up is done: opens what waits, and from now on opens at once.
    void setReady();
    bool isReady() const { return m_ready; }
    QStringList waiting() const { return m_waiting; }

private:
    void drain();

    std::function<void(const QString&)> m_open;
    QStringList m_waiting;
    bool m_ready = false;
    bool m_draining = false;
};
