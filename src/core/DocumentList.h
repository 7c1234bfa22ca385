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
    int Add(QString& name, const QString& path, const QImage& picture);

    int Count() const { return static_cast<int>(docs_.size()); }
    bool IsEmpty() const { return docs_.empty(); }
    int CurrentIndex() const { return current_; }
    Document* Current();
    const Document* Current() const;
    Document& At(int index) { return docs_.at(static_cast<size_t>(index)); }
    const Document& At(int index) const { return docs_.at(static_cast<size_t>(index)); }
    int IndexOfSlot(int slot) const;
    void Select(int index);
    int SlotCounter() const { return slotCounter_; }

    // Removes the selected document without asking; selects its left
    // neighbour, or the new first one. Returns the new index, -1 when empty.
    int RemoveCurrent();

    // Close: writes the record, asks when changed. Returns false when the
    // user cancelled (the close-cancelled flag is then set).
    bool CloseCurrent(const CloseHooks& hooks);
    // Close All: one Close per document, stopping at a Cancel.
    bool CloseAll(const CloseHooks& hooks);

    bool CloseCancelled() const { return closeCancelled_; }
    void ClearCloseCancelled() { closeCancelled_ = false; }

private:
    std::vector<Document> docs_;
    int current_ = -1;
    int slotCounter_ = 0;
    bool closeCancelled_ = false;
};
