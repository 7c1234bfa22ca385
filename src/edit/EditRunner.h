#pragma once
#include "edit/EditProgress.h"
#include "edit/PictureEdit.h"

#include <QObject>
#include <functional>

class EditHistory;
class QThread;
class QTimer;

// Runs one edit at a time. Small pictures are edited at once; large ones on
// a worker thread, so the window stays responsive and shows the progress.
// An edit whose result would not fit into the free memory is refused
// before it starts and changes nothing. A finished edit goes onto the
// document's undo history, which puts it into the document.
class EditRunner : public QObject {
    Q_OBJECT
public:
    // Pictures up to this many pixels are edited on the calling thread.
    static constexpr qint64 ThreadThreshold = 4'000'000;
    // Memory left free for the rest of the program and the system.
    static constexpr qint64 Reserve = qint64(64) << 20;

    explicit EditRunner(EditHistory* history, QObject* parent = nullptr);
    ~EditRunner() override;

    // Starts the edit of the document's state. False when refused (another
    // edit runs, or the memory is short): *message says why, and nothing
    // changed. True when the edit started or is already done.
    bool start(int slot, const PictureState& before, const PictureEdit& edit, QString* message = nullptr);
    bool isBusy() const { return m_thread != nullptr; }
    int percent() const { return m_progress.percent(); }
    // Blocks until a running edit is done and recorded (tests, closing).
    void waitForFinished();

    // Free memory in bytes; by default what the system reports available.
    std::function<qint64()> availableMemory;
    static qint64 systemAvailableMemory();
    // The refusal text for an edit that needs `needed` bytes of `free`.
    static QString memoryMessage(qint64 needed, qint64 free);

signals:
    // isBusy() tells whether the edit runs aside or is done at once.
    void started(int slot, const QString& text);
    void progressChanged(int percent);
    // applied is false when the memory ran out during the edit (message).
    void finished(int slot, bool applied, const QString& message);

private:
    void complete();

    EditHistory* m_history;
    EditProgress m_progress;
    QThread* m_thread = nullptr;
    QTimer* m_timer = nullptr;
    int m_slot = -1;
    PictureEdit m_edit = PictureEdit::invert();
    PictureState m_before;
    PictureState m_after;
};
