#pragma once
#include "core/Document.h"

#include <functional>
#include <vector>

// The open documents in tab order, the selection and the closing rules.
// Windows show it; it holds no widgets.
class DocumentList {
public:
    enum class SaveAnswer { Yes, No, Cancel };

    // What closing needs from the window.
    struct CloseHooks {
        std::function<void(const Document&)> saveRecord;      // files.txt record
        std::function<SaveAnswer(const Document&)> askSave;   // the save prompt
        std::function<bool(Document&)> saveAs;                // true when written
        std::function<void()> afterRemove;                    // a document went away
        std::function<void()> reselect;                       // selection reaction
    };

    // Adds a document for the picture and selects it. An empty name becomes
    // "Untitled" + slot number; the caller sees the replacement.
    int add(QString& name, const QString& path, const QImage& picture);

    int count() const { return static_cast<int>(m_docs.size()); }
    bool isEmpty() const { return m_docs.empty(); }
    int currentIndex() const { return m_current; }
    Document* current();
    const Document* current() const;
    Document& at(int index) { return m_docs.at(static_cast<size_t>(index)); }
    const Document& at(int index) const { return m_docs.at(static_cast<size_t>(index)); }
    int indexOfSlot(int slot) const;
    void select(int index);
    int slotCounter() const { return m_slotCounter; }

    // Removes the selected document without asking; selects its left
    // neighbour, or the new first one. Returns the new index, -1 when empty.
    int removeCurrent();

    // Close: writes the record, asks when changed. Returns false when the
    // user cancelled (the close-cancelled flag is then set).
    bool closeCurrent(const CloseHooks& hooks);
    // Close All: one Close per document, stopping at a Cancel.
    bool closeAll(const CloseHooks& hooks);

    bool closeCancelled() const { return m_closeCancelled; }
    void clearCloseCancelled() { m_closeCancelled = false; }

private:
    std::vector<Document> m_docs;
    int m_current = -1;
    int m_slotCounter = 0;
    bool m_closeCancelled = false;
};
