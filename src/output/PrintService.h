#pragma once
#include "output/TileRenderer.h"

#include <QObject>
#include <memory>

class QPrinter;
class QWidget;

// The program's printer and the printing commands the main window calls:
// Print (dialog), Print Setup, the toolbar Print, the two print options,
// preview pages and saved tiles.
class PrintService : public QObject {
    Q_OBJECT
public:
    explicit PrintService(QObject* parent = nullptr);
    ~PrintService() override;

    // The current printer; it stays current until the program ends.
    // Made on first use: asking CUPS for its printers is not free at start-up.
    QPrinter& printer() const;

    // File, "&Print..." (print = true) and "Print Set&up..." (false). Returns
    // false when the user cancelled: the printer stays as it was.
    bool runPrintDialog(bool print, const TileSource& source, QWidget* owner);

    // Toolbar "Print", "Print Document" in preview and Print Crop: every page, no dialog.
    TileResult printAll(const TileSource& source, QWidget* owner);
    // Pages first..last (first 0 = all) on the current printer.
    TileResult printPages(const TileSource& source, int first, int last, QWidget* owner);
    // One preview page: the tile canvas and the page count.
    TileResult previewPage(const TileSource& source, int page);
    // Save Tiles: numbered tile files from the chosen name.
    TileResult saveTiles(const TileSource& source, const QString& fileName, int first, int last, QWidget* owner);
    int countPages(const TileSource& source) const;

    // "Print Crop Marks" and "Print Page Numbers": settings CropMarks and
    // PageNumbers in section "Settings", off when missing.
    static bool cropMarks();
    static bool pageNumbers();
    static void setCropMarks(bool on);
    static void setPageNumbers(bool on);

private:
    TileOptions options() const;
    mutable std::unique_ptr<QPrinter> m_printer;
};
