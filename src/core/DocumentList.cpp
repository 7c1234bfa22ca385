#include "core/DocumentList.h"

int DocumentList::Add(QString& name, const QString& path, const QImage& picture)
{
    ++slotCounter_;
    if (name.isEmpty())
        name = QStringLiteral("Untitled") + QString::number(slotCounter_);
    Document d;
    d.slot = slotCounter_;
    d.name = name;
    d.path = path;
    d.picture = picture; // implicitly shared: no pixel copy
    docs_.push_back(std::move(d));
    current_ = Count() - 1;
    return current_;
}

Document* DocumentList::Current()
{
    return current_ >= 0 && current_ < Count() ? &docs_[static_cast<size_t>(current_)] : nullptr;
}

const Document* DocumentList::Current() const
{
    return current_ >= 0 && current_ < Count() ? &docs_[static_cast<size_t>(current_)] : nullptr;
}

int DocumentList::IndexOfSlot(int slot) const
{
    for (int i = 0; i < Count(); ++i)
        if (docs_[static_cast<size_t>(i)].slot == slot)
            return i;
    return -1;
}

void DocumentList::Select(int index)
{
    if (index >= 0 && index < Count())
        current_ = index;
}

int DocumentList::RemoveCurrent()
{
    if (!Current())
        return -1;
    int next = current_ - 1;
    docs_.erase(docs_.begin() + current_);
    if (next < 0)
        next = 0;
    current_ = docs_.empty() ? -1 : next;
    return current_;
}

bool DocumentList::CloseCurrent(const CloseHooks& hooks)
{
    Document* d = Current();
    if (!d)
        return true;
    if (hooks.saveRecord && !d->path.isEmpty())
        hooks.saveRecord(*d);
    bool closed = false;
    if (!d->changed) {
        RemoveCurrent();
        closed = true;
    } else {
        const SaveAnswer a = hooks.askSave ? hooks.askSave(*d) : SaveAnswer::No;
        if (a == SaveAnswer::Yes) {
            if (hooks.saveAs && hooks.saveAs(*d)) {
                RemoveCurrent();
                closed = true;
            } else {
                // A cancelled Save As keeps the document; closing the window
                // must not go on and lose it.
                closeCancelled_ = true;
            }
        } else if (a == SaveAnswer::No) {
            RemoveCurrent();
            closed = true;
        } else {
            closeCancelled_ = true;
        }
    }
    if (closed && hooks.afterRemove)
        hooks.afterRemove();
    if (!IsEmpty() && hooks.reselect)
        hooks.reselect();
    return !closeCancelled_;
}

bool DocumentList::CloseAll(const CloseHooks& hooks)
{
    closeCancelled_ = false;
    const int n = Count();
    for (int i = 0; i < n && !closeCancelled_; ++i)
        CloseCurrent(hooks);
    return !closeCancelled_;
}
