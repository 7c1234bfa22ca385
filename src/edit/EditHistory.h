#pragma once
#include "edit/PictureEdit.h"

#include <QHash>
#include <QObject>
#include <QSizeF>
#include <functional>
#include <memory>

class QUndoGroup;
class QUndoStack;

// The undo history of every open document: one QUndoStack per document,
// all in one QUndoGroup whose active stack is the selected document's, so
// that Undo and Redo act on that document only. Each step holds the
// picture and physical size from before and after the edit; pictures are
// shared with the document, not copied.
//
// Memory: a document keeps up to MaxSteps steps. The pictures that the
// histories hold beyond the documents' current pictures are limited to a
// budget (a quarter of the machine's memory, at least 256 MiB); over it,
// the oldest steps go first, whichever document they belong to. The newest
// step of each document stays, so one Undo is always possible.
class EditHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxSteps = 100;

    // Puts a state into a document (its picture, physical size and view).
    using ApplyState = std::function<void(int slot, const PictureState& state)>;

    explicit EditHistory(ApplyState apply, QObject* parent = nullptr);
    ~EditHistory() override;

    // The physical size a document has now. When the user measured the
    // picture anew after an edit, Undo and Redo keep that measurement: the
    // restored size is scaled by the same factor. Without it, sizes are
    // restored as recorded.
    void setCurrentSize(std::function<QSizeF(int slot)> currentSize) { m_currentSize = std::move(currentSize); }

    // While an edit runs, Undo and Redo are off for every document.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QUndoGroup* group() const { return m_group; }

    // Documents by their slot number. A new document starts clean unless
    // unsaved (a pasted picture, a crop): then no undo returns it to clean.
    void addDocument(int slot, bool saved = true);
    void removeDocument(int slot);
    bool hasDocument(int slot) const { return m_stacks.contains(slot); }
    QList<int> documents() const { return m_stacks.keys(); }
    // The stack Undo and Redo act on; -1 for none.
    void setActiveDocument(int slot);
    QUndoStack* stack(int slot) const { return m_stacks.value(slot); }

    // Records a finished edit and puts its result into the document.
    void push(int slot, const QString& text, const PictureState& before, const PictureState& after);

    // The changed mark: a document is changed when its stack is not clean.
    bool isChanged(int slot) const;
    // The document was saved as it is now.
    void markSaved(int slot);

    qint64 budget() const { return m_budget; }
    void setBudget(qint64 bytes);
    static qint64 defaultBudget();
    // Bytes of the pictures held by the histories and not shown by any
    // document now.
    qint64 heldBytes() const;

signals:
    // A document's changed mark flipped.
    void changedMarkChanged(int slot, bool changed);

private:
    struct Step;
    class Command;
    friend class Command;

    static const Command* commandAt(const QUndoStack* stack, int index);
    // The picture a stack's document shows now.
    static qint64 currentKey(const QUndoStack* stack);
    // Puts target into the document, which should show reference now.
    void applyStep(int slot, const PictureState& target, const PictureState& reference);
    void watch(int slot, QUndoStack* stack);
    void trim(int keepSlot);
    // Replaces the document's stack by one with the steps [from, to) only.
    void rebuild(int slot, int from, int to);

    ApplyState m_apply;
    std::function<QSizeF(int slot)> m_currentSize;
    QUndoGroup* m_group = nullptr;
    int m_activeSlot = -1;
    bool m_busy = false;
    QHash<int, QUndoStack*> m_stacks;
    qint64 m_budget;
    quint64 m_sequence = 0;
    bool m_silent = false; // rebuilding: commands move without applying
};
