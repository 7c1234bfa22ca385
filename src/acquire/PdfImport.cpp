/*
 * importPage opens the file with a PdfPages of its own and checks the page number. It then renders
 * the page and fills in the page's physical size and a name from the file title. Each failure
 * returns a result with no picture and an error, or with cancelled set.
 */
#include "acquire/PdfImport.h"

#include "acquire/PdfPages.h"
#include "core/FileUtils.h"

namespace PdfImport {
QString documentName(const QString& title)
{
    QString name = title;
    // Removals come before the .pdf replacement. "plan.pdf - Adobe Reader" becomes "plan.pdfAdobe
    // Reader", then "plan.pdf", then "plan-pdf".
    for (const char* cut : {" - ", "Adobe Reader", "Acrobat Reader"})
        name.remove(QLatin1String(cut), Qt::CaseSensitive);
    name.replace(QLatin1String(".pdf"), QLatin1String("-pdf"), Qt::CaseSensitive);
    name.replace(QLatin1String(".PDF"), QLatin1String("-pdf"), Qt::CaseSensitive);
    return name;
}

AcquiredPicture importPage(const QString& path, int pageNumber, double dpi, Unit unit, const std::atomic_bool* abort,
                           const std::function<void(int percent)>& progress)
{
    AcquiredPicture result;
    result.unit = unit;
    PdfPages pages;
    if (!pages.open(path)) {
        result.error = pages.error();
        return result;
    }
    // For example, asking for page 5 of a 3-page file gives "has 3 page(s); there is no page 5."
    if (pageNumber < 1 || pageNumber > pages.pageCount()) {
        result.error = QStringLiteral("\"%1\" has %2 page(s); there is no page %3.")
                           .arg(FileUtils::fileTitle(path))
                           .arg(pages.pageCount())
                           .arg(pageNumber);
        return result;
    }
    QString error;
    result.picture = pages.render(pageNumber, dpi, &error, abort, progress);
    if (result.picture.isNull()) {
        // A null picture with the abort flag set counts as cancelled, and its error is left empty.
        result.cancelled = abort && abort->load();
        result.error = result.cancelled ? QString() : error;
        return result;
    }
    // The physical size comes from the page, not from the pixel count, so dpi changes only the
    // pixels.
    const QSizeF size = pages.pageSize(pageNumber, unit);
    result.width = float(size.width());
    result.height = float(size.height());
    result.name = documentName(FileUtils::fileTitle(path));
    return result;
}
}
