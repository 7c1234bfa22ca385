/*
 * A job runs its subclass's acquire() on a QThread that start() creates. The thread stores the
 * result and then emits finished. cancel() sets the atomic flag that acquire() checks, then calls
 * interrupt() so that a source can break off a blocking call. Each subclass destructor cancels and
 * waits while its members still exist; the base destructor waits once more.
 */
#include "acquire/AcquireJob.h"

#include "acquire/PdfImport.h"

AcquireJob::AcquireJob(QObject* parent) : QObject(parent) {}

AcquireJob::~AcquireJob()
{
    // Derived destructors stop their own sources first; this is the last
    // guard that no thread outlives the job.
    if (m_thread) {
        m_cancelRequested = true;
        m_thread->wait();
    }
}

void AcquireJob::start()
{
    // A second start() is ignored, so a job runs once.
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] {
        AcquiredPicture picture = acquire();
        // A cancel wins over whatever acquire() returned: even a complete picture is dropped and
        // reported as cancelled.
        if (m_cancelRequested) {
            picture = AcquiredPicture();
            picture.cancelled = true;
        }
        // The result is stored before finished() is emitted, so a handler that calls result()
        // already sees it.
        m_result = std::move(picture);
        emit finished();
    }));
    m_thread->start();
}

void AcquireJob::cancel()
{
    m_cancelRequested = true;
    interrupt();
}

bool AcquireJob::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

bool AcquireJob::wait(int milliseconds)
{
    // With no thread, the job counts as finished. -1 becomes a QDeadlineTimer that never expires.
    return !m_thread || m_thread->wait(QDeadlineTimer(milliseconds));
}

ScanJob::ScanJob(const QString& deviceName, const ScanSettings& settings, Unit unit, QObject* parent)
    : AcquireJob(parent), m_deviceName(deviceName), m_settings(settings), m_unit(unit)
{
}

ScanJob::~ScanJob()
{
    // m_scanner is destroyed after this body, so the thread must be told to stop and must end
    // while it still exists.
    cancel();
    wait(-1);
}

AcquiredPicture ScanJob::acquire()
{
    AcquiredPicture failed;
    failed.unit = m_unit;
    // apply() is skipped if Cancel came during open(). Either failure returns the scanner's error,
    // with the device closed.
    if (!m_scanner.open(m_deviceName) || (!m_cancelRequested && !m_scanner.apply(m_settings))) {
        failed.error = m_scanner.error();
        m_scanner.close();
        return failed;
    }
    // An empty error is returned here; start() then marks the result cancelled because the flag is
    // set.
    if (m_cancelRequested) {
        m_scanner.close();
        return failed;
    }
    const ScanResult scan = m_scanner.scan([this](int percent) { emit progressChanged(percent); });
    m_scanner.close();
    return ScanImport::toPicture(scan, m_unit);
}

void ScanJob::interrupt()
{
    m_scanner.cancel();
}

PdfPageJob::PdfPageJob(const QString& path, int pageNumber, double dpi, Unit unit, QObject* parent)
    : AcquireJob(parent), m_path(path), m_pageNumber(pageNumber), m_dpi(dpi), m_unit(unit)
{
}

PdfPageJob::~PdfPageJob()
{
    cancel();
    wait(-1);
}

AcquiredPicture PdfPageJob::acquire()
{
    // The job starts in the busy state until the renderer reports a percentage.
    emit progressChanged(-1);
    return PdfImport::importPage(m_path, m_pageNumber, m_dpi, m_unit, &m_cancelRequested,
                                 [this](int percent) { emit progressChanged(percent); });
}
