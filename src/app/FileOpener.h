#pragma once
#include "view/widgets/ScaleController.h"

#include <QObject>
#include <QString>

#include <functional>

class DocumentController;
class QMimeData;
class QProgressBar;
class QStatusBar;
class QWidget;
class ViewController;
struct ReadResult;

// Opening files into new documents: from the Open dialog, the recent-file
// entries, a drop, the command line or another instance. Every way ends in
// the same place: the picture becomes the working picture of a new document.
class FileOpener : public QObject {
    Q_OBJECT
public:
    FileOpener(ViewController& view, DocumentController& documents, QWidget* window, QProgressBar* progressBar,
               QStatusBar* statusBar, QObject* parent = nullptr);

    // A file named by its full path (command line, drop, another
    // instance); listed among the recent files under that path.
    void openFile(const QString& path);
    // The recent-file entry 1..4, which moves to the top of the list.
    void openRecentFile(int number);
    // File, Open: the dialog starts where the newest recent file lies.
    void showOpenDialog();
    // Files dropped on the window or the picture area: opens the first.
    bool openDropped(const QMimeData* data);
    // The PDF last opened, for inserting one of its pages later.
    QString lastPdf() const { return m_lastPdf; }

    // Replaces handing a file to the desktop's viewer (tests).
    std::function<void(const QString& path)> openExternally;

signals:
    // Before a file is chosen: the print preview closes.
    void aboutToOpen();
    void airfoilFileOpened(const QString& path);
    void messageRequested(const QString& text);

private:
    struct Source {
        QString path;
        QString title;     // the name the recent list shows
        bool addToRecent = false;
    };
    using OpenSnapshot = ScaleController::OpenSnapshot;
    void open(const Source& source, const OpenSnapshot& snapshot);
    // False when the user cancelled the DXF dialog.
    bool read(const Source& source, ReadResult* result);
    void addToRecentFiles(const Source& source, bool saveAlways);
    void showPicture(const Source& source, const ReadResult& result, const OpenSnapshot& snapshot);
    void showProgress(const QString& path, qint64 total, qint64 done);

    ViewController& m_view;
    DocumentController& m_documents;
    QWidget* m_window;
    QProgressBar* m_progressBar;
    QStatusBar* m_statusBar;
    QString m_lastPdf;
};
