/*
 * Each command shows its dialog where it has one and returns an AcquiredPicture. A rejected dialog
 * gives one with cancelled set and no picture. The PDF commands build a PdfPageJob and hand it to
 * runWithProgress, which starts the job's thread and runs a local event loop until the job's
 * finished signal ends it. Scanning takes its picture straight from the scan dialog.
 */
#include "acquire/AcquireCommands.h"

#include "acquire/AcquireJob.h"
#include "acquire/AcquireSettings.h"
#include "acquire/InsertPdfPageDialog.h"
#include "acquire/ScanDialog.h"
#include "acquire/SelectSourceDialog.h"
#include "core/FileUtils.h"

#include <QEventLoop>
#include <QProgressDialog>

namespace AcquireCommands {
AcquiredPicture runWithProgress(QWidget* parent, AcquireJob& job, const QString& label)
{
    // A range of 0..0 puts the dialog in its busy state; the progress lambda below switches it to
    // 0..100 once the job reports a real percentage.
    QProgressDialog progress(label, QStringLiteral("Cancel"), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("Mosarq"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // With auto-close and auto-reset off, reaching 100 neither hides nor resets the dialog while
    // the job is still finishing.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop loop;
    QObject::connect(&job, &AcquireJob::progressChanged, &progress, [&progress](int percent) {
        // -1 means the length is unknown, so the maximum goes back to 0 (busy); for example, -1
        // followed by 40 shows busy, then 40 %.
        progress.setMaximum(percent < 0 ? 0 : 100);
        if (percent >= 0)
            progress.setValue(percent);
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &job, &AcquireJob::cancel);
    // finished is emitted on the job's thread. Queued, it waits in this thread's event queue, so a
    // job that ends before loop.exec() starts still quits the loop.
    QObject::connect(&job, &AcquireJob::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    job.start();
    progress.setValue(0);
    loop.exec();
    // -1 waits with no limit, so the thread has ended before its result is copied out.
    job.wait(-1);
    return job.result();
}

AcquiredPicture insertPdfPage(QWidget* parent, Unit unit, const QString& pdf)
{
    InsertPdfPageDialog dialog(unit, parent);
    // The constructor has already opened the last PDF if it still exists; the file is opened again
    // only when a different one is asked for.
    if (!pdf.isEmpty() && pdf != dialog.pdfPath())
        dialog.setPdf(pdf);
    if (dialog.exec() != QDialog::Accepted) {
        AcquiredPicture none;
        none.cancelled = true;
        return none;
    }
    PdfPageJob job(dialog.pdfPath(), dialog.pageNumber(), dialog.dpi(), unit);
    return runWithProgress(parent, job,
                           QStringLiteral("Drawing page %1 of \"%2\"...")
                               .arg(dialog.pageNumber())
                               .arg(FileUtils::fileTitle(dialog.pdfPath())));
}

AcquiredPicture openPdf(QWidget* parent, const QString& path, Unit unit, int pageNumber)
{
    // The path is remembered before rendering, even if rendering then fails.
    AcquireSettings::setLastPdf(path);
    PdfPageJob job(path, pageNumber, AcquireSettings::pdfResolution(), unit);
    return runWithProgress(parent, job, QStringLiteral("Drawing \"%1\"...").arg(FileUtils::fileTitle(path)));
}

AcquiredPicture scan(QWidget* parent, Unit unit)
{
    ScanDialog dialog(unit, parent);
    if (dialog.exec() != QDialog::Accepted) {
        AcquiredPicture none;
        none.cancelled = true;
        return none;
    }
    return dialog.picture();
}

void selectSource(QWidget* parent)
{
    SelectSourceDialog dialog(parent);
    dialog.exec();
}
}
