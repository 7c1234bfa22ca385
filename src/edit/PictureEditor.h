#pragma once
#include "core/Units.h"
#include "edit/PictureEdit.h"

#include <QObject>
#include <functional>

class EditHistory;
class EditRunner;
class QUndoGroup;
class QWidget;

// The Edit menu's picture commands for the window's documents: asks what a
// dialog needs, runs the edit, keeps each document's undo history and
// tells the window which documents changed. The window supplies its
// documents through the Host functions; documents are named by slot.
class PictureEditor : public QObject {
    Q_OBJECT
public:
    struct Host {
        std::function<int()> currentSlot;                              // -1 without a document
        std::function<PictureState(int slot)> state;                   // picture and physical size
        std::function<void(int slot, const PictureState& state)> apply; // into the document and view
        std::function<Unit()> unit;
        std::function<void(const QString& text)> message;               // a refusal or failure
    };

    PictureEditor(Host host, QWidget* dialogParent, QObject* parent = nullptr);
    ~PictureEditor() override;

    EditHistory* history() const { return m_history; }
    EditRunner* runner() const { return m_runner; }
    // Drives Undo and Redo: its actions follow the selected document.
    QUndoGroup* undoGroup() const;

    // The documents' lives. A document opened from a file starts saved; a
    // pasted or scanned one does not.
    void documentAdded(int slot, bool saved);
    void documentRemoved(int slot);
    void documentSelected(int slot);
    void documentSaved(int slot);
    bool isChanged(int slot) const;
    QList<int> documents() const;
    // An edit runs aside now.
    bool isBusy() const;

    // Runs an edit on the selected document; false when there is none or
    // the edit was refused (the host was told why).
    bool run(const PictureEdit& edit);

    // The commands with a dialog; a cancelled dialog changes nothing.
    void rotateArbitrary();
    void brightnessContrast();
    void imageResolution();
    void rescale();

signals:
    void changedMarkChanged(int slot, bool changed);
    // A long edit: busy while it runs, with its progress in percent.
    void busyChanged(bool busy);
    void progressChanged(int percent);

private:
    Host m_host;
    QWidget* m_dialogParent;
    EditHistory* m_history;
    EditRunner* m_runner;
    bool m_busy = false;
};
