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

QPrinter& PrintService::Printer() const
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setFullPage(false);
    }
    return *m_printer;
}

PrintService::~PrintService() = default;

bool PrintService::CropMarks()
{
    return Settings::ReadBool(Section, QStringLiteral("CropMarks"), false);
}

bool PrintService::PageNumbers()
{
    return Settings::ReadBool(Section, QStringLiteral("PageNumbers"), false);
}

void PrintService::SetCropMarks(bool on)
{
    Settings::WriteBool(Section, QStringLiteral("CropMarks"), on);
}

void PrintService::SetPageNumbers(bool on)
{
    Settings::WriteBool(Section, QStringLiteral("PageNumbers"), on);
}

bool PrintService::ToggleCropMarks()
{
    const bool on = !CropMarks();
    SetCropMarks(on);
    return on;
}

bool PrintService::TogglePageNumbers()
{
    const bool on = !PageNumbers();
    SetPageNumbers(on);
    return on;
}

QString PrintService::PrintToolTip() const
{
    return QStringLiteral("Print (") + Printer().printerName() + QStringLiteral(")");
}

TileOptions PrintService::Options() const
{
    TileOptions o;
    o.cropMarks = CropMarks();
    o.pageNumbers = PageNumbers();
    return o;
}

int PrintService::CountPages(const TileSource& source) const
{
    return ::CountPages(source, Printer());
}

bool PrintService::RunPrintDialog(bool print, const TileSource& source, QWidget* owner)
{
    bool accepted = false;
    int first = 0, last = 0;
    if (print) {
        QPrintDialog dialog(&Printer(), owner);
        const int n = CountPages(source);
        dialog.setMinMax(1, std::max(n, 1));
        dialog.setFromTo(1, std::max(n, 1));
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        Printer().setPrintRange(QPrinter::AllPages);
        accepted = dialog.exec() == QDialog::Accepted;
        if (accepted && Printer().printRange() == QPrinter::PageRange) {
            first = Printer().fromPage();
            last = Printer().toPage();
        }
    } else {
        QPageSetupDialog dialog(&Printer(), owner);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return false;
    emit PrintToolTipChanged(PrintToolTip());
    if (print)
        PrintPages(source, first, last, owner);
    return true;
}

TileResult PrintService::PrintAll(const TileSource& source, QWidget* owner)
{
    return PrintPages(source, 0, 0, owner);
}

TileResult PrintService::PrintPages(const TileSource& source, int first, int last, QWidget* owner)
{
    PrintProgressDialog progress(owner);
    // A whole job is one print range; RenderTiles chooses the pages itself.
    Printer().setPrintRange(QPrinter::AllPages);
    Printer().setDocName(source.title.isEmpty() ? QStringLiteral("Mosarq") : source.title);
    return RenderTiles(source, &Printer(), QString(), first, last, false, Options(), &progress);
}

TileResult PrintService::PreviewPage(const TileSource& source, int page)
{
    return RenderTiles(source, &Printer(), QString(), page, page, true, Options());
}

TileResult PrintService::SaveTiles(const TileSource& source, const QString& fileName, int first, int last,
                                   QWidget* owner)
{
    PrintProgressDialog progress(owner);
    return RenderTiles(source, &Printer(), fileName, first, last, false, Options(), &progress);
}
