#pragma once
#include "acquire/AcquiredPicture.h"
#include "acquire/Scanner.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

// Runs one acquisition (a scan, a large PDF page) on a thread of its own,
// so that the window keeps drawing and its Cancel button is heard.
// Signals arrive on the thread that created the job.
class AcquireJob : public QObject {
    Q_OBJECT
public:
    explicit AcquireJob(QObject* parent = nullptr);
    // Cancels a running job and waits for its thread.
    ~AcquireJob() override;

    void start();
    // Stops the job as soon as the source allows; finished() still follows.
    void cancel();
    bool isRunning() const;
    bool isCancelRequested() const { return m_cancelRequested; }
    // Waits for the thread (tests and shutdown); false on timeout.
    bool wait(int milliseconds);
    // Valid once finished() has been emitted.
    AcquiredPicture result() const { return m_result; }

signals:
    // 0..100, or -1 while the length is unknown.
    void progressChanged(int percent);
    void finished();

protected:
    // Runs on the job's thread.
    virtual AcquiredPicture acquire() = 0;
    // Called on the caller's thread after the flag is set.
    virtual void interrupt() {}

    std::atomic_bool m_cancelRequested{false};

private:
    std::unique_ptr<QThread> m_thread;
    AcquiredPicture m_result;
};

// One scan from a SANE device into an untitled picture.
class ScanJob : public AcquireJob {
    Q_OBJECT
public:
    ScanJob(const QString& deviceName, const ScanSettings& settings, Unit unit, QObject* parent = nullptr);
    ~ScanJob() override;

protected:
    AcquiredPicture acquire() override;
    void interrupt() override;

private:
    QString m_deviceName;
    ScanSettings m_settings;
    Unit m_unit;
    Scanner m_scanner;
};

// One PDF page rendered at a resolution.
class PdfPageJob : public AcquireJob {
    Q_OBJECT
public:
    PdfPageJob(const QString& path, int pageNumber, double dpi, Unit unit, QObject* parent = nullptr);
    ~PdfPageJob() override;

protected:
    AcquiredPicture acquire() override;

private:
    QString m_path;
    int m_pageNumber;
    double m_dpi;
    Unit m_unit;
};
