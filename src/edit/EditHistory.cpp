/*
 * Keeps one undo stack per document in a QUndoGroup. Each command holds a shared Step with the
 * before and after states and a sequence number that grows across all documents. Undo and redo go
 * through applyStep, which calls the window's ApplyState and rescales the size when the document
 * was measured anew. push records a step; trim then drops steps while the held pictures exceed the
 * budget, rebuilding the affected stack with only the steps it keeps. During a rebuild, m_silent
 * stops replayed commands from applying states or reporting the changed mark. The group's active
 * stack follows setActiveDocument unless an edit is busy.
 */
#include "edit/EditHistory.h"

#include <QSet>
#include <QUndoGroup>
#include <QUndoStack>
#include <algorithm>
#include <unistd.h>

// One recorded edit. The sequence number is shared by all documents, so trim can compare the age
// of steps in different stacks.
struct EditHistory::Step {
    int slot;
    QString text;
    PictureState before;
    PictureState after;
    quint64 sequence;
};

class EditHistory::Command : public QUndoCommand {
public:
    // The Step is shared, so a rebuilt stack reuses the same Step and its pictures without copying
    // them.
    Command(EditHistory* history, std::shared_ptr<const Step> step)
        : QUndoCommand(step->text), m_history(history), m_step(std::move(step))
    {
    }
    // Undo applies the before state while the after state is shown; redo does the reverse.
    // QUndoStack::push calls redo at once, which is how push puts the result into the document.
    void undo() override { m_history->applyStep(m_step->slot, m_step->before, m_step->after); }
    void redo() override { m_history->applyStep(m_step->slot, m_step->after, m_step->before); }
    const std::shared_ptr<const Step>& step() const { return m_step; }

private:
    EditHistory* m_history;
    std::shared_ptr<const Step> m_step;
};

EditHistory::EditHistory(ApplyState apply, QObject* parent)
    : QObject(parent), m_apply(std::move(apply)), m_group(new QUndoGroup(this)), m_budget(defaultBudget())
{
}

EditHistory::~EditHistory()
{
    // The stacks go before the group, which would otherwise watch them die;
    // nobody listens any more.
    m_group->blockSignals(true);
    // The stacks were created without a parent, so each one is deleted here by hand.
    for (QUndoStack* s : std::as_const(m_stacks)) {
        s->blockSignals(true);
        m_group->removeStack(s);
        delete s;
    }
}

qint64 EditHistory::defaultBudget()
{
    // Physical memory comes from sysconf. When it is unknown, physical is 0 and the 256 MiB floor
    // holds. With 16 GiB of memory the budget is 4 GiB.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    const qint64 physical = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
    return std::max<qint64>(qint64(256) << 20, physical / 4);
}

void EditHistory::setBudget(qint64 bytes)
{
    m_budget = std::max<qint64>(0, bytes);
    // Slots start at 1, so -1 exempts no document's redo steps from trimming.
    trim(-1);
}

void EditHistory::applyStep(int slot, const PictureState& target, const PictureState& reference)
{
    if (m_silent || !m_apply)
        return;
    PictureState state = target;
    if (m_currentSize) {
        const QSizeF now = m_currentSize(slot);
        // Only the width decides the factor. A state recorded beside a reference 10 wide, with the
        // document now 20 wide, is restored at twice its size: 4 by 3 becomes 8 by 6.
        if (now.width() > 0 && reference.width > 0 && float(now.width()) != reference.width) {
            const double k = now.width() / double(reference.width);
            state.width = float(state.width * k);
            state.height = float(state.height * k);
        }
    }
    m_apply(slot, state);
}

void EditHistory::setBusy(bool busy)
{
    m_busy = busy;
    // A null active stack leaves the group with nothing to undo or redo, for every document.
    m_group->setActiveStack(busy ? nullptr : m_stacks.value(m_activeSlot));
}

void EditHistory::watch(int slot, QUndoStack* stack)
{
    // The changed mark is the inverse of clean. During a rebuild, replayed pushes change the clean
    // state without a real edit, so m_silent hides them.
    connect(stack, &QUndoStack::cleanChanged, this, [this, slot](bool clean) {
        if (!m_silent)
            emit changedMarkChanged(slot, !clean);
    });
}

void EditHistory::addDocument(int slot, bool saved)
{
    if (m_stacks.contains(slot))
        return;
    auto* stack = new QUndoStack;
    stack->setUndoLimit(MaxSteps);
    // resetClean leaves no index clean, so an unsaved document stays changed until markSaved is
    // called.
    if (!saved)
        stack->resetClean();
    m_stacks.insert(slot, stack);
    m_group->addStack(stack);
    watch(slot, stack);
    // Selected before it was known.
    if (slot == m_activeSlot && !m_busy)
        m_group->setActiveStack(stack);
}

void EditHistory::removeDocument(int slot)
{
    QUndoStack* s = m_stacks.take(slot);
    if (!s)
        return;
    m_group->removeStack(s);
    delete s;
}

void EditHistory::setActiveDocument(int slot)
{
    m_activeSlot = slot;
    if (!m_busy)
        m_group->setActiveStack(m_stacks.value(slot));
}

void EditHistory::push(int slot, const QString& text, const PictureState& before, const PictureState& after)
{
    QUndoStack* s = m_stacks.value(slot);
    // A document without a stack still gets the result, but no undo step.
    if (!s) {
        applyStep(slot, after, before);
        return;
    }
    auto step = std::make_shared<Step>(Step{slot, text, before, after, ++m_sequence});
    // push runs redo, which applies the after state to the document before trim measures memory.
    s->push(new Command(this, std::move(step)));
    trim(slot);
}

bool EditHistory::isChanged(int slot) const
{
    const QUndoStack* s = m_stacks.value(slot);
    return s && !s->isClean();
}

void EditHistory::markSaved(int slot)
{
    if (QUndoStack* s = m_stacks.value(slot))
        s->setClean();
}

const EditHistory::Command* EditHistory::commandAt(const QUndoStack* s, int i)
{
    return static_cast<const Command*>(s->command(i));
}

qint64 EditHistory::currentKey(const QUndoStack* s)
{
    // The shown picture is the after state of the last applied step, or the before state of the
    // first step when everything is undone. An empty stack gives 0.
    const int index = s->index();
    if (index > 0)
        return commandAt(s, index - 1)->step()->after.picture.cacheKey();
    if (s->count() > 0)
        return commandAt(s, 0)->step()->before.picture.cacheKey();
    return 0;
}

qint64 EditHistory::heldBytes() const
{
    // Shared pictures count once; the ones documents show do not count.
    QSet<qint64> current;
    for (const QUndoStack* s : std::as_const(m_stacks))
        current.insert(currentKey(s));
    QSet<qint64> seen;
    qint64 total = 0;
    // Pictures are told apart by cacheKey, so copies that share pixels count once, each at its
    // full sizeInBytes.
    auto count = [&](const QImage& p) {
        if (p.isNull() || current.contains(p.cacheKey()) || seen.contains(p.cacheKey()))
            return;
        seen.insert(p.cacheKey());
        total += p.sizeInBytes();
    };
    for (const QUndoStack* s : std::as_const(m_stacks)) {
        for (int i = 0; i < s->count(); ++i) {
            count(commandAt(s, i)->step()->before.picture);
            count(commandAt(s, i)->step()->after.picture);
        }
    }
    return total;
}

void EditHistory::trim(int keepSlot)
{
    while (heldBytes() > m_budget) {
        // The oldest step that may go: below a document's newest undo step,
        // or a redo step of a document not being edited now.
        int oldestSlot = -1;
        bool redo = false;
        quint64 oldest = ~quint64(0);
        for (auto it = m_stacks.cbegin(); it != m_stacks.cend(); ++it) {
            const QUndoStack* s = it.value();
            // index >= 2 means at least two steps can be undone, so dropping step 0 still leaves
            // the newest one. The lowest sequence across all stacks is the oldest edit anywhere.
            if (s->index() >= 2 && commandAt(s, 0)->step()->sequence < oldest) {
                oldest = commandAt(s, 0)->step()->sequence;
                oldestSlot = it.key();
                redo = false;
            }
        }
        // Only when no undo step can go are redo steps dropped, all of one other document's at
        // once.
        if (oldestSlot < 0) {
            for (auto it = m_stacks.cbegin(); it != m_stacks.cend(); ++it) {
                const QUndoStack* s = it.value();
                if (it.key() != keepSlot && s->index() < s->count()) {
                    oldestSlot = it.key();
                    redo = true;
                    break;
                }
            }
        }
        if (oldestSlot < 0)
            return; // only the newest steps are left: they stay
        const QUndoStack* s = m_stacks.value(oldestSlot);
        // Example: five steps at index 3. Dropping the oldest keeps steps 1 to 4 at index 2;
        // dropping the redo steps keeps steps 0 to 2 at index 3.
        if (redo)
            rebuild(oldestSlot, 0, s->index());
        else
            rebuild(oldestSlot, 1, s->count());
    }
}

void EditHistory::rebuild(int slot, int from, int to)
{
    QUndoStack* old = m_stacks.value(slot);
    const int index = old->index();
    const int cleanIndex = old->cleanIndex();
    const bool active = m_group->activeStack() == old;
    const bool wasActiveSlot = m_activeSlot == slot;

    auto* fresh = new QUndoStack;
    fresh->setUndoLimit(MaxSteps);
    // fresh->push calls redo for each step, and setIndex calls undo; the document already shows
    // the right picture, so nothing may be applied.
    m_silent = true;
    for (int i = from; i < to; ++i)
        fresh->push(new Command(this, commandAt(old, i)->step()));
    // The clean state moves with its step, or is gone with it.
    if (cleanIndex >= from && cleanIndex <= to) {
        // A cleanIndex of -1 never lies in the range, so resetClean keeps the stack without a
        // clean state. A clean index equal to from maps to 0.
        fresh->setIndex(cleanIndex - from);
        fresh->setClean();
    } else {
        fresh->resetClean();
    }
    // After the clamp, the stack's position again matches the picture the document shows.
    fresh->setIndex(std::clamp(index - from, 0, to - from));
    m_silent = false;

    // Disconnecting keeps the old stack's signals from reaching the handler that watch installed
    // while it is removed and deleted.
    disconnect(old, nullptr, this, nullptr);
    m_group->removeStack(old);
    delete old;
    m_stacks.insert(slot, fresh);
    m_group->addStack(fresh);
    watch(slot, fresh);
    // The fresh stack becomes active if the old one was, or if its document is selected and no
    // edit is busy.
    if (active || (wasActiveSlot && !m_busy))
        m_group->setActiveStack(fresh);
}
