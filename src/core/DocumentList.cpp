/*
 * Keeps the open documents in a vector in tab order. m_current indexes the selection and is -1
 * when the list is empty. m_slotCounter hands out slot numbers that only grow. Closing goes
 * through CloseHooks supplied by the window: closeCurrent writes the record, asks about a changed
 * document and removes it. closeAll repeats that for the count taken at its start and stops once
 * m_closeCancelled is set, a flag that only closeAll and clearCloseCancelled reset.
 */
#include "core/DocumentList.h"

int DocumentList::add(QString& name, const QString& path, const QImage& picture)
{
    // The counter rises before use, so the first slot is 1 and a closed document's slot is never
    // handed out again. The same number names an unnamed document: the third add gives Untitled3.
    ++m_slotCounter;
    if (name.isEmpty())
        name = QStringLiteral("Untitled") + QString::number(m_slotCounter);
    Document d;
    d.slot = m_slotCounter;
    d.name = name;
    d.path = path;
    d.picture = picture; // implicitly shared: no pixel copy
    m_docs.push_back(std::move(d));
    m_current = count() - 1;
    return m_current;
}

Document* DocumentList::current()
{
    return m_current >= 0 && m_current < count() ? &m_docs[static_cast<size_t>(m_current)] : nullptr;
}

const Document* DocumentList::current() const
{
    return m_current >= 0 && m_current < count() ? &m_docs[static_cast<size_t>(m_current)] : nullptr;
}

int DocumentList::indexOfSlot(int slot) const
{
    for (int i = 0; i < count(); ++i)
        if (m_docs[static_cast<size_t>(i)].slot == slot)
            return i;
    return -1;
}

void DocumentList::select(int index)
{
    if (index >= 0 && index < count())
        m_current = index;
}

int DocumentList::removeCurrent()
{
    if (!current())
        return -1;
    // The left neighbour's index is taken before the erase. Closing the first tab gives -1,
    // clamped to 0, which is the tab that was second. Closing index 2 of four selects index 1.
    int next = m_current - 1;
    m_docs.erase(m_docs.begin() + m_current);
    if (next < 0)
        next = 0;
    m_current = m_docs.empty() ? -1 : next;
    return m_current;
}

bool DocumentList::closeCurrent(const CloseHooks& hooks)
{
    Document* d = current();
    if (!d)
        return true;
    // The record is written for every document with a file, before any question, even when the
    // close is then cancelled.
    if (hooks.saveRecord && !d->path.isEmpty())
        hooks.saveRecord(*d);
    bool closed = false;
    if (!d->changed) {
        removeCurrent();
        closed = true;
    } else {
        // Without an askSave hook, a changed document is dropped as if the answer were No.
        const SaveAnswer a = hooks.askSave ? hooks.askSave(*d) : SaveAnswer::No;
        if (a == SaveAnswer::Yes) {
            if (hooks.saveAs && hooks.saveAs(*d)) {
                removeCurrent();
                closed = true;
            } else {
                // A cancelled Save As keeps the document; closing the window
                // must not go on and lose it.
                m_closeCancelled = true;
            }
        } else if (a == SaveAnswer::No) {
            removeCurrent();
            closed = true;
        } else {
            m_closeCancelled = true;
        }
    }
    if (closed && hooks.afterRemove)
        hooks.afterRemove();
    if (!isEmpty() && hooks.reselect)
        hooks.reselect();
    return !m_closeCancelled;
}

bool DocumentList::closeAll(const CloseHooks& hooks)
{
    m_closeCancelled = false;
    const int n = count();
    // The count is fixed first because each pass either removes the current document or sets the
    // flag, so n passes are enough.
    for (int i = 0; i < n && !m_closeCancelled; ++i)
        closeCurrent(hooks);
    return !m_closeCancelled;
}
