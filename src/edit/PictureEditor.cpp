/*
 * Connects the window's documents to an undo history and to a runner that carries out edits, which
 * may finish at once or keep running, as isBusy() tells. The history writes states back through
 * Host::apply and reads physical sizes through Host::state. The runner's start, finish and
 * progress reports become a busy cursor, busy and progress signals, and a message for edits that
 * did not apply. Dialog commands read the selected document, ask for parameters and pass the
 * result to run().
 */
#include "edit/PictureEditor.h"

#include "edit/EditHistory.h"
#include "edit/EditRunner.h"
#include "edit/ImageSizeDialog.h"
#include "edit/RescaleDialog.h"
#include "edit/RotateDialog.h"
#include "edit/ToneDialog.h"

#include <QApplication>
#include <QUndoGroup>

PictureEditor::PictureEditor(Host host, QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_dialogParent(dialogParent)
{
    // Undo and redo reach the window's document and view only through Host::apply.
    m_history = new EditHistory([this](int slot, const PictureState& s) { m_host.apply(slot, s); }, this);
    m_history->setCurrentSize([this](int slot) {
        const PictureState s = m_host.state(slot);
        return QSizeF(s.width, s.height);
    });
    m_runner = new EditRunner(m_history, this);
    connect(m_history, &EditHistory::changedMarkChanged, this, &PictureEditor::changedMarkChanged);
    connect(m_runner, &EditRunner::progressChanged, this, &PictureEditor::progressChanged);
    // started also fires for edits that finish at once; only one still running sets the busy
    // cursor, and m_busy records this so that finished restores the cursor just once.
    connect(m_runner, &EditRunner::started, this, [this] {
        if (!m_runner->isBusy())
            return; // done at once
        m_busy = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        emit busyChanged(true);
    });
    connect(m_runner, &EditRunner::finished, this, [this](int, bool applied, const QString& message) {
        // The override cursor is a stack in QApplication, so the cursor is restored only when this
        // object pushed one.
        if (m_busy) {
            m_busy = false;
            QApplication::restoreOverrideCursor();
            emit busyChanged(false);
        }
        // An edit that did not apply and came with a message is reported, but only if the host
        // supplied a message function.
        if (!applied && !message.isEmpty() && m_host.message)
            m_host.message(message);
    });
}

PictureEditor::~PictureEditor()
{
    // Waits for a running edit so none is left running when the history and the runner, both
    // children of this object, are destroyed.
    m_runner->waitForFinished();
}

QUndoGroup* PictureEditor::undoGroup() const
{
    return m_history->group();
}

void PictureEditor::documentAdded(int slot, bool saved)
{
    m_history->addDocument(slot, saved);
}

void PictureEditor::documentRemoved(int slot)
{
    m_history->removeDocument(slot);
}

void PictureEditor::documentSelected(int slot)
{
    m_history->setActiveDocument(slot);
}

void PictureEditor::documentSaved(int slot)
{
    m_history->markSaved(slot);
}

bool PictureEditor::isChanged(int slot) const
{
    return m_history->isChanged(slot);
}

bool PictureEditor::isBusy() const
{
    return m_runner->isBusy();
}

QList<int> PictureEditor::documents() const
{
    return m_history->documents();
}

bool PictureEditor::run(const PictureEdit& edit)
{
    const int slot = m_host.currentSlot();
    if (slot < 0)
        return false;
    QString message;
    // When the runner refuses, its reason in message is passed to the host, whose message function
    // may be unset.
    if (!m_runner->start(slot, m_host.state(slot), edit, &message)) {
        if (m_host.message)
            m_host.message(message);
        return false;
    }
    return true;
}

void PictureEditor::rotateArbitrary()
{
    const int slot = m_host.currentSlot();
    if (slot < 0)
        return;
    const double angle = RotateDialog::ask(m_host.state(slot).picture, m_dialogParent);
    // Only a non-zero angle runs an edit; a turn by 0 would leave the picture as it is.
    if (angle != 0)
        run(PictureEdit::rotate(angle));
}

void PictureEditor::brightnessContrast()
{
    const int slot = m_host.currentSlot();
    if (slot < 0)
        return;
    if (const auto a = ToneDialog::ask(m_host.state(slot).picture, m_dialogParent))
        run(PictureEdit::tone(*a));
}

void PictureEditor::imageResolution()
{
    const int slot = m_host.currentSlot();
    if (slot < 0)
        return;
    const PictureState s = m_host.state(slot);
    // The dialog gets both the pixel size and the physical size with its unit; an empty answer
    // runs nothing.
    if (const auto c = ImageSizeDialog::ask(s.picture.size(), QSizeF(s.width, s.height), m_host.unit(), m_dialogParent))
        run(PictureEdit::resize(c->size, c->filter));
}

void PictureEditor::rescale()
{
    const int slot = m_host.currentSlot();
    if (slot < 0)
        return;
    const PictureState s = m_host.state(slot);
    const double factor = RescaleDialog::ask(s.picture, QSizeF(s.width, s.height), m_host.unit(), m_dialogParent);
    // Only a positive factor runs; 0 or less would give no usable physical size.
    if (factor > 0)
        run(PictureEdit::rescale(factor));
}
