/*
 * Runs one picture edit at a time and records the outcome in EditHistory. start() refuses the edit
 * when its bytes plus the reserve exceed free memory, then copies the slot, edit and before-state
 * into members. Small or pixel-preserving edits run inline; larger ones run on a QThread while a
 * 100 ms timer turns EditProgress into progressChanged signals. The thread's finished signal
 * reaches this object's thread and calls complete(), which reports a null result as a failure or
 * pushes the before/after pair onto the history.
 */
#include "edit/EditRunner.h"

#include "edit/EditHistory.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <unistd.h>

EditRunner::EditRunner(EditHistory* history, QObject* parent)
    : QObject(parent), m_history(history), m_timer(new QTimer(this))
{
    // Callers may replace this function; start() falls back to the system reading only when it is
    // left empty.
    availableMemory = &EditRunner::systemAvailableMemory;
    // Progress is polled rather than pushed by the workers, so EditProgress needs only relaxed
    // atomics and the signal always comes from this object's thread.
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] { emit progressChanged(m_progress.percent()); });
}

// A QThread must not be destroyed while running, so a pending edit is waited for first.
EditRunner::~EditRunner()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

// MemAvailable is given in kB: "MemAvailable:  2048000 kB" simplifies to three fields, and field 1
// gives 2048000 × 1024 bytes.
qint64 EditRunner::systemAvailableMemory()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            const QByteArray line = f.readLine();
            if (line.startsWith("MemAvailable:")) {
                const QList<QByteArray> parts = line.simplified().split(' ');
                if (parts.size() >= 2)
                    return parts.at(1).toLongLong() * 1024;
            }
        }
    }
    // Used when /proc/meminfo is missing or lacks the line; unknown page counts give 0, which
    // refuses every edit that needs memory.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? qint64(pages) * size : 0;
}

// Both counts are rounded to whole MB, e.g. 150,000,000 bytes shows as 143 MB; a negative free
// count shows as 0.
QString EditRunner::memoryMessage(qint64 needed, qint64 free)
{
    constexpr double Mb = 1024.0 * 1024.0;
    if (needed < 0)
        return QStringLiteral("The picture would be too large for this edit. The picture was not changed.");
    return QStringLiteral("There is not enough memory for this edit: it needs about %1 MB, %2 MB are free. "
                          "The picture was not changed.")
        .arg(qRound64(needed / Mb))
        .arg(qRound64(std::max<qint64>(0, free) / Mb));
}

bool EditRunner::start(int slot, const PictureState& before, const PictureEdit& edit, QString* message)
{
    // m_thread is set only while a worker edit is pending, so a second start() is refused until
    // its finished slot runs.
    if (m_thread) {
        if (message)
            *message = QStringLiteral("Another edit is still running.");
        return false;
    }
    const qint64 needed = edit.bytesNeeded(before.picture);
    const qint64 free = availableMemory ? availableMemory() : systemAvailableMemory();
    // The edit must leave Reserve free: with 100 MB free, an edit needing 40 MB is refused, since
    // 40 + 64 > 100, and the message reports 36 MB free.
    if (needed < 0 || needed + Reserve > free) {
        if (message)
            *message = memoryMessage(needed, free - Reserve);
        return false;
    }

    // The worker reads these members after start() returns, so the arguments are copied rather
    // than referenced.
    m_slot = slot;
    m_edit = edit;
    m_before = before;
    m_after = PictureState();
    // Resets the counters so percent() reads 0 until the edit sets its own total.
    m_progress.start(1);
    const qint64 pixels = qint64(before.picture.width()) * before.picture.height();
    // 2000×2000 is exactly 4,000,000 pixels and still runs inline; 2001×2000 goes to a thread.
    if (pixels <= ThreadThreshold || !edit.changesPixels()) {
        emit started(slot, edit.text());
        m_after = edit.apply(m_before, &m_progress);
        complete();
        return true;
    }
    m_history->setBusy(true);
    // The worker writes only m_after; m_edit and m_before stay untouched by this thread until
    // finished.
    m_thread = QThread::create([this] { m_after = m_edit.apply(m_before, &m_progress); });
    // deleteLater because the thread is the sender of this signal; clearing m_thread before
    // complete() lets a finished listener start the next edit.
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        m_timer->stop();
        m_history->setBusy(false);
        complete();
    });
    m_timer->start();
    m_thread->start();
    // Emitted after the thread starts, so listeners see isBusy() true for a threaded edit and
    // false for an inline one.
    emit started(slot, edit.text());
    return true;
}

// Moving the states out and resetting the members leaves the runner holding no picture once the
// edit is over.
void EditRunner::complete()
{
    const PictureState before = std::move(m_before);
    PictureState after = std::move(m_after);
    m_before = PictureState();
    m_after = PictureState();
    // A null result from a pixel-changing edit is taken as memory running out during the edit;
    // nothing is pushed.
    if (m_edit.changesPixels() && after.picture.isNull()) {
        emit finished(m_slot, false, memoryMessage(m_edit.bytesNeeded(before.picture), availableMemory()));
        return;
    }
    // A document closed meanwhile takes nothing.
    if (m_history->hasDocument(m_slot))
        m_history->push(m_slot, m_edit.text(), before, after);
    emit progressChanged(100);
    emit finished(m_slot, m_history->hasDocument(m_slot), QString());
}

// Without posting the queued finished call, complete() would not run before this returns, and the
// edit would stay unrecorded.
void EditRunner::waitForFinished()
{
    if (!m_thread)
        return;
    m_thread->wait();
    // The thread's finished signal is queued to this thread: deliver it.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
