#include "app/OpenQueue.h"

#include <utility>

OpenQueue::OpenQueue(std::function<void(const QString& path)> open) : m_open(std::move(open)) {}

void OpenQueue::add(const QString& path)
{
    m_waiting.append(path);
    if (m_ready)
        drain();
}

void OpenQueue::setReady()
{
    m_ready = true;
    drain();
}

void OpenQueue::drain()
{
    // Re-entered from an open (a message box's event loop): the outer loop
    // takes the new file after the current one.
    if (m_draining)
        return;
    m_draining = true;
    while (!m_waiting.isEmpty())
        m_open(m_waiting.takeFirst());
    m_draining = false;
}
