#pragma once
#include "acquire/AcquiredPicture.h"
#include "core/Units.h"

#include <QString>
#include <atomic>
#include <functional>

// A PDF page as a new document: rendered at a resolution, at the page's
// own physical size.
namespace PdfImport {
// The tab caption for a PDF's title (its file name, or a reader's window
// title): " - ", "Adobe Reader" and "Acrobat Reader" removed, ".pdf" and
// ".PDF" made "-pdf". "plan.pdf" gives "plan-pdf". Empty stays empty.
QString documentName(const QString& title);

// Renders page pageNumber (from 1) of the PDF at dpi. The picture's size
// is the page's, in unit; its name comes from the file's name. On failure
// the result has no picture and says why; abort cancels the rendering.
AcquiredPicture importPage(const QString& path, int pageNumber, double dpi, Unit unit,
                           const std::atomic_bool* abort = nullptr,
                           const std::function<void(int percent)>& progress = {});
}
