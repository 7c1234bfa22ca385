#include "app/FileOpener.h"

#include "acquire/AcquireCommands.h"
#include "app/DocumentController.h"
#include "app/DxfRasterizeDialog.h"
#include "core/FileUtils.h"
#include "core/RecentFiles.h"
#include "formats/OpenFilter.h"
#include "formats/PictureReaderRegistry.h"
#include "records/DocumentRecords.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/ViewController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <optional>

namespace {
// Restores the normal pointer however a read ends.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

FileOpener::FileOpener(ViewController& view, DocumentController& documents, DocumentRecords& records,
                       QWidget* window, QProgressBar* progressBar, QStatusBar* statusBar, QObject* parent)
    : QObject(parent), m_view(view), m_documents(documents), m_records(records), m_window(window),
      m_progressBar(progressBar), m_statusBar(statusBar)
{
}

void FileOpener::openFile(const QString& path)
{
    // A file handed over or dropped while the preview shows opens in the
    // ordinary view.
    emit aboutToOpen();
    // With Lock Scaling the new picture takes the zoom and width of this one.
    const OpenSnapshot snapshot = m_view.scale().takeOpenSnapshot();
    open({path, path, true}, snapshot);
}

void FileOpener::openRecentFile(int number)
{
    emit aboutToOpen();
    const OpenSnapshot snapshot = m_view.scale().takeOpenSnapshot();
    RecentFiles recent = RecentFiles::load();
    const RecentFiles::Entry e = recent.pick(number);
    if (e.path.isEmpty())
        return;
    recent.save();
    open({e.path, e.title, false}, snapshot);
}

void FileOpener::showOpenDialog()
{
    emit aboutToOpen();
    const OpenSnapshot snapshot = m_view.scale().takeOpenSnapshot();
    QFileDialog dialog(m_window, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Start where the newest recent file lies.
    const QString lastFolder = FileUtils::folderOfPath(RecentFiles::load().at(1).path);
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        dialog.setDirectory(lastFolder);
    const QStringList filters = OpenFilter::nameFilters();
    dialog.setNameFilters(filters);
    const int number = OpenFilter::readFileFilter();
    if (number >= 1 && number <= filters.size())
        dialog.selectNameFilter(filters.at(number - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    OpenFilter::writeFileFilter(OpenFilter::numberOf(dialog.selectedNameFilter()));
    open({path, FileUtils::fileTitle(path), true}, snapshot);
}

bool FileOpener::openDropped(const QMimeData* data)
{
    // The first file of the drop, listed under its full path.
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    openFile(urls.first().toLocalFile());
    return true;
}

void FileOpener::open(const Source& source, const OpenSnapshot& snapshot)
{
    ReadResult result;
    bool drawingUnits = false;
    if (!read(source, &result, &drawingUnits))
        return;
    switch (result.kind) {
    case ReadResult::Pdf:
        openPdf(source, snapshot);
        return;
    case ReadResult::Airfoil:
        addToRecentFiles(source, false);
        emit airfoilFileOpened(source.path);
        return;
    case ReadResult::Unsupported:
    case ReadResult::Error:
        // Nothing half-made: no document, the list as it was.
        emit messageRequested(result.errorMessage);
        return;
    case ReadResult::Picture:
        addToRecentFiles(source, true);
        showPicture(source, result, snapshot, drawingUnits);
        return;
    }
}

bool FileOpener::read(const Source& source, ReadResult* result, bool* drawingUnits)
{
    const PictureReaderRegistry& readers = PictureReaderRegistry::standard();
    ReadOptions options;
    const PictureFileReader* reader = readers.readerFor(source.path);
    if (reader && reader->needsRasterWidth()) {
        const Dxf::RasterizeResult r = DxfRasterizeDialog::ask(m_window);
        if (r.cancelled)
            return false;
        options.dxfWidth = r.width();
        options.greyscale = r.greyscale;
        *drawingUnits = r.drawingUnits;
        const QString path = source.path;
        options.progress = [this, path](qint64 total, qint64 done) { showProgress(path, total, done); };
    }
    {
        BusyCursor busy;
        *result = readers.read(source.path, options);
    }
    m_progressBar->hide();
    return true;
}

void FileOpener::addToRecentFiles(const Source& source, bool saveAlways)
{
    if (!source.addToRecent)
        return;
    RecentFiles recent = RecentFiles::load();
    if (recent.add(source.path, source.title) || saveAlways)
        recent.save();
}

void FileOpener::showPicture(const Source& source, const ReadResult& result, const OpenSnapshot& snapshot,
                             bool drawingUnits)
{
    const QString name = FileUtils::fileTitle(source.title);
    // The file's record: its notes, and the width and unit the picture
    // gets, unless Lock Scaling carries over the previous picture's. Read
    // once the file has been read, so that a file that fails to open
    // leaves the document shown before as it was.
    const std::optional<FileRecord> record = m_records.load(source.path);
    for (const QString& text : m_records.takeMessages())
        emit messageRequested(text);
    if (record && !(m_view.scale().lockScaling() && snapshot.valid)) {
        m_view.setUnit(record->unit);
        m_view.scale().setScaleText(record->width);
    }
    m_view.setPicture(result.image);
    m_view.pictureView().setZoomRange();
    m_view.setTool(ViewController::Tool::Hand);
    m_documents.addDocument(name, source.path);
    m_view.scale().finishOpen(snapshot);
    if (drawingUnits && !result.physicalSizeMm.isEmpty()) {
        // A 1:1 drawing at 1:1: its extents in its own units.
        m_view.scale().fullWidthScale(
            Units::convert(float(result.physicalSizeMm.width()), Unit::Millimetre, m_view.scale().unit()));
        m_view.scale().fullWidthMeasurement();
    } else if (drawingUnits) {
        m_statusBar->showMessage(
            QStringLiteral("The drawing does not say which units it is drawn in: measure it with the Scale tool."),
            10000);
    }
    m_view.pictureView().updateStatusText();
    m_view.pictureView().applyZoom();
}

void FileOpener::openPdf(const Source& source, const OpenSnapshot& snapshot)
{
    m_lastPdf = source.path;
    const AcquiredPicture page = AcquireCommands::openPdf(m_window, source.path, m_view.scale().unit());
    if (page.cancelled)
        return;
    if (!page.isValid()) {
        emit messageRequested(page.error);
        return;
    }
    addToRecentFiles(source, true);
    showAcquired(page, FileUtils::fileTitle(source.title), source.path, false, snapshot);
}

void FileOpener::insertPdfPage()
{
    emit aboutToOpen();
    const OpenSnapshot snapshot = m_view.scale().takeOpenSnapshot();
    const AcquiredPicture page = AcquireCommands::insertPdfPage(m_window, m_view.scale().unit(), m_lastPdf);
    if (page.cancelled)
        return;
    if (!page.isValid()) {
        emit messageRequested(page.error);
        return;
    }
    showAcquired(page, page.name, QString(), true, snapshot);
}

void FileOpener::scan()
{
    emit aboutToOpen();
    const OpenSnapshot snapshot = m_view.scale().takeOpenSnapshot();
    const AcquiredPicture scanned = AcquireCommands::scan(m_window, m_view.scale().unit());
    if (scanned.isValid())
        showAcquired(scanned, QString(), QString(), true, snapshot);
}

void FileOpener::openPdfInViewer()
{
    const Document* current = m_documents.current();
    QString path = current && PictureReaderRegistry::standard().readerFor(current->path) &&
                           PictureReaderRegistry::standard().readerFor(current->path)->name() == QLatin1String("pdf")
        ? current->path
        : m_lastPdf;
    if (path.isEmpty())
        path = QFileDialog::getOpenFileName(m_window, QStringLiteral("Open PDF in Viewer"), QString(),
                                            QStringLiteral("Adobe PDF (*.pdf *.PDF)"));
    if (path.isEmpty())
        return;
    if (openExternally)
        openExternally(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FileOpener::showAcquired(const AcquiredPicture& picture, const QString& name, const QString& path, bool changed,
                              const OpenSnapshot& snapshot)
{
    // A PDF opened as a file has a record like any file: the width the user
    // gave it before, and its notes. Without one, the page's own size.
    std::optional<FileRecord> record;
    if (!path.isEmpty()) {
        record = m_records.load(path);
        for (const QString& text : m_records.takeMessages())
            emit messageRequested(text);
    }
    const bool recorded = record && !(m_view.scale().lockScaling() && snapshot.valid);
    if (recorded) {
        m_view.setUnit(record->unit);
        m_view.scale().setScaleText(record->width);
    }
    m_view.setPicture(picture.picture);
    m_view.pictureView().setZoomRange();
    m_view.setTool(ViewController::Tool::Hand);
    m_documents.addDocument(name, path);
    if (changed && m_documents.current())
        m_documents.current()->changed = true;
    m_view.scale().finishOpen(snapshot);
    if (!recorded) {
        // The size the source gives it (the PDF page's, the scan's), in the
        // window's unit: nothing to measure.
        m_view.scale().fullWidthScale(Units::convert(picture.width, picture.unit, m_view.scale().unit()));
        m_view.scale().fullWidthMeasurement();
    }
    m_view.pictureView().updateStatusText();
    m_view.pictureView().applyZoom();
}

void FileOpener::showProgress(const QString& path, qint64 total, qint64 done)
{
    if (done == 0) {
        m_statusBar->showMessage(QStringLiteral("Reading '") + path + QStringLiteral("'..."));
        QCoreApplication::processEvents();
        m_progressBar->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
        m_progressBar->show();
    }
    m_progressBar->setValue(static_cast<int>(std::min<qint64>(done, INT_MAX)));
    if (done >= total) {
        m_progressBar->hide();
        m_statusBar->clearMessage();
    }
}
