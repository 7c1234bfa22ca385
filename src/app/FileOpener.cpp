/*
 * Turns a chosen file into a new document or another action. Each public entry emits aboutToOpen
 * and takes a scale snapshot before anything changes, then goes through open(). read() picks a
 * reader from the standard registry, asks for a raster width first when that reader needs one, and
 * reads under a busy cursor. The result's kind decides between handing a PDF to an outside viewer,
 * signalling an airfoil file, reporting an error, or showing a picture as a new document. The
 * recent list is touched only for sources flagged to be listed.
 */
#include "app/FileOpener.h"

#include "app/DocumentController.h"
#include "app/DxfRasterizeDialog.h"
#include "core/FileUtils.h"
#include "core/RecentFiles.h"
#include "formats/OpenFilter.h"
#include "formats/PictureReaderRegistry.h"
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

namespace {
// Restores the normal pointer however a read ends.
struct BusyCursor {
    // The destructor restores the pointer, so it is reset even when the read leaves its scope by
    // an exception.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

FileOpener::FileOpener(ViewController& view, DocumentController& documents, QWidget* window,
                       QProgressBar* progressBar, QStatusBar* statusBar, QObject* parent)
    : QObject(parent), m_view(view), m_documents(documents), m_window(window), m_progressBar(progressBar),
      m_statusBar(statusBar)
{
}

void FileOpener::openFile(const QString& path)
{
    // A file handed over or dropped while the preview shows opens in the
    // ordinary view.
    emit aboutToOpen();
    // With Lock Scaling the new picture takes the zoom and width of this one.
    const OpenSnapshot snapshot = m_view.scale().takeOpenSnapshot();
    // The path doubles as the title, so the recent list shows the full path.
    open({path, path, true}, snapshot);
}

void FileOpener::openRecentFile(int number)
{
    emit aboutToOpen();
    const OpenSnapshot snapshot = m_view.scale().takeOpenSnapshot();
    // pick() moves the chosen entry; the list is saved only when an entry was found, and the
    // source is not flagged for listing because it is already placed.
    RecentFiles recent = RecentFiles::load();
    const RecentFiles::Entry e = recent.pick(number);
    // A number with no entry opens nothing and leaves the stored list unchanged.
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
    // The stored filter number is 1-based: with three filters, 3 selects filters.at(2), while 0 or
    // 4 leaves the dialog's default.
    if (number >= 1 && number <= filters.size())
        dialog.selectNameFilter(filters.at(number - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // The chosen filter is remembered only when a file was accepted.
    OpenFilter::writeFileFilter(OpenFilter::numberOf(dialog.selectedNameFilter()));
    open({path, FileUtils::fileTitle(path), true}, snapshot);
}

bool FileOpener::openDropped(const QMimeData* data)
{
    // The first file of the drop, listed under its full path.
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    // An empty drop, or one whose first URL is not a local file, returns false so the caller can
    // treat the drop as not taken.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    openFile(urls.first().toLocalFile());
    return true;
}

void FileOpener::open(const Source& source, const OpenSnapshot& snapshot)
{
    // The file's record is read here once the records store exists.
    ReadResult result;
    // A cancelled width dialog ends here: no document, no message, no change to the recent list.
    if (!read(source, &result))
        return;
    switch (result.kind) {
    case ReadResult::Pdf:
        if (openExternally)
            openExternally(source.path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(source.path));
        // Remembered so that a page of this PDF can be inserted later.
        m_lastPdf = source.path;
        // For a PDF or an airfoil file the list is saved only when add() reports a change.
        addToRecentFiles(source, false);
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
        // A picture saves the list every time, changed or not.
        addToRecentFiles(source, true);
        showPicture(source, result, snapshot);
        return;
    }
}

bool FileOpener::read(const Source& source, ReadResult* result)
{
    const PictureReaderRegistry& readers = PictureReaderRegistry::standard();
    ReadOptions options;
    const PictureFileReader* reader = readers.readerFor(source.path);
    // Only a reader that needs a raster width shows the dialog and reports progress; the lambda
    // copies the path, so the callback does not depend on source.
    if (reader && reader->needsRasterWidth()) {
        const Dxf::RasterizeResult r = DxfRasterizeDialog::ask(m_window);
        if (r.cancelled)
            return false;
        options.dxfWidth = r.width();
        options.greyscale = r.greyscale;
        const QString path = source.path;
        options.progress = [this, path](qint64 total, qint64 done) { showProgress(path, total, done); };
    }
    {
        BusyCursor busy;
        *result = readers.read(source.path, options);
    }
    // Hidden after every read, whatever the progress reports said.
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

void FileOpener::showPicture(const Source& source, const ReadResult& result, const OpenSnapshot& snapshot)
{
    // The picture goes into the view before addDocument, which makes a document of the picture the
    // view already holds.
    m_view.setPicture(result.image);
    m_view.pictureView().setZoomRange();
    m_view.setTool(ViewController::Tool::Hand);
    const QString name = FileUtils::fileTitle(source.title);
    // A scan's temporary file becomes an untitled document.
    if (name == QLatin1String("scantmp.bmp"))
        m_documents.addDocument(QString(), QString());
    else
        m_documents.addDocument(name, source.path);
    // The snapshot taken before the file was chosen is applied only now that the new document
    // exists.
    m_view.scale().finishOpen(snapshot);
    m_view.pictureView().updateStatusText();
    m_view.pictureView().applyZoom();
}

void FileOpener::showProgress(const QString& path, qint64 total, qint64 done)
{
    // The first report shows the status text, lets the window repaint through processEvents, and
    // sets the bar's range.
    if (done == 0) {
        m_statusBar->showMessage(QStringLiteral("Reading '") + path + QStringLiteral("'..."));
        QCoreApplication::processEvents();
        // The bar takes int, so sizes are clamped: a total of 3,000,000,000 gives a range of 0 to
        // 2,147,483,647.
        m_progressBar->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
        m_progressBar->show();
    }
    m_progressBar->setValue(static_cast<int>(std::min<qint64>(done, INT_MAX)));
    // When done reaches total the bar and message go; with a total of 0 they vanish in the same
    // call that showed them.
    if (done >= total) {
        m_progressBar->hide();
        m_statusBar->clearMessage();
    }
}
