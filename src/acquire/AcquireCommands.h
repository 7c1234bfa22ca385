#pragma once
#include "acquire/AcquiredPicture.h"
#include "core/Units.h"

#include <QString>

class AcquireJob;
class QWidget;

// The acquisition commands as the main window runs them: each ends in a
// picture for a new document, or in nothing (cancelled, or an error whose
// message the caller shows).
namespace AcquireCommands {
// Insert PDF Page: the dialog (offering pdf, else the PDF it last used),
// then the chosen page rendered with progress and Cancel.
AcquiredPicture insertPdfPage(QWidget* parent, Unit unit, const QString& pdf = {});
// Opening a PDF file: one page (the first unless asked) at the remembered
// resolution, at the page's own size.
AcquiredPicture openPdf(QWidget* parent, const QString& path, Unit unit, int pageNumber = 1);
// Scan/Capture: the scan dialog; the picture is untitled.
AcquiredPicture scan(QWidget* parent, Unit unit);
// Select Source: remembers the device for the next scan.
void selectSource(QWidget* parent);

// Runs the job with a progress window whose Cancel stops it; returns its
// result once it has ended. The window shows only for jobs that take a while.
AcquiredPicture runWithProgress(QWidget* parent, AcquireJob& job, const QString& label);
}
