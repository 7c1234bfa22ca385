/*
 * Owns one QPrinter, created on first use, and passes print, page setup, preview and tile saving
 * to TileRenderer, with crop mark and page number options read from the settings each time. Each
 * print or save call creates a PrintProgressDialog on the stack that lasts only for that call.
 */
#include "output/PrintService.h"

#include "core/Settings.h"
#include "output/PrintProgressDialog.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
const QString Section = QStringLiteral("Settings");
}

PrintService::PrintService(QObject* parent)
    : QObject(parent)
{
}

// The printer is created through a mutable member, so the const accessor can make it; it is high
// resolution and not full page, so margins are left out of the paint area. Later calls return the
// same object, so choices made in the dialogs are kept.
QPrinter& PrintService::printer() const
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setFullPage(false);
    }
    return *m_printer;
}

PrintService::~PrintService() = default;

bool PrintService::cropMarks()
{
    return Settings::readBool(Section, QStringLiteral("CropMarks"), false);
}

bool PrintService::pageNumbers()
{
    return Settings::readBool(Section, QStringLiteral("PageNumbers"), false);
}

void PrintService::setCropMarks(bool on)
{
    Settings::writeBool(Section, QStringLiteral("CropMarks"), on);
}

void PrintService::setPageNumbers(bool on)
{
    Settings::writeBool(Section, QStringLiteral("PageNumbers"), on);
}

TileOptions PrintService::options() const
{
    TileOptions o;
    o.cropMarks = cropMarks();
    o.pageNumbers = pageNumbers();
    return o;
}

int PrintService::countPages(const TileSource& source) const
{
    return TileRenderer::layoutForDevice(source, printer()).pageCount();
}

bool PrintService::runPrintDialog(bool print, const TileSource& source, QWidget* owner)
{
    bool accepted = false;
    int first = 0, last = 0;
    if (print) {
        QPrintDialog dialog(&printer(), owner);
        const int n = countPages(source);
        // With no pages the range is still 1 to 1, which keeps the dialog's bounds valid.
        dialog.setMinMax(1, std::max(n, 1));
        dialog.setFromTo(1, std::max(n, 1));
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        // The range is reset to all pages before the dialog opens, so the dialog starts on "All";
        // first and last stay 0, which means all pages, unless a page range is chosen.
        printer().setPrintRange(QPrinter::AllPages);
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted && printer().printRange() == QPrinter::PageRange) {
            first = printer().fromPage();
            last = printer().toPage();
        }
    } else {
        QPageSetupDialog dialog(&printer(), owner);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // Page setup only changes the printer; printing happens only after an accepted print dialog.
    if (!accepted)
        return false;
    if (print)
        printPages(source, first, last, owner);
    return true;
}

TileResult PrintService::printAll(const TileSource& source, QWidget* owner)
{
    return printPages(source, 0, 0, owner);
}

TileResult PrintService::printPages(const TileSource& source, int first, int last, QWidget* owner)
{
    PrintProgressDialog progress(owner);
    // A whole job is one print range; the renderer chooses the pages itself.
    printer().setPrintRange(QPrinter::AllPages);
    // An empty title is replaced with a fixed document name.
    printer().setDocName(source.title.isEmpty() ? QStringLiteral("Mosarq") : source.title);
    return TileRenderer::print(source, &printer(), first, last, options(), &progress);
}

TileResult PrintService::previewPage(const TileSource& source, int page)
{
    // The preview is laid out on the same printer as real printing, so its pages and count match.
    return TileRenderer::preview(source, printer(), page, options());
}

TileResult PrintService::saveTiles(const TileSource& source, const QString& fileName, int first, int last,
                                   QWidget* owner)
{
    PrintProgressDialog progress(owner);
    return TileRenderer::saveTiles(source, printer(), fileName, first, last, options(), &progress);
}
