#pragma once
#include "app/OpenQueue.h"
#include "core/Units.h"
#include "records/DocumentRecords.h"
#include "view/models/Command.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class AirfoilWindow;
class DocumentController;
class FileOpener;
class HelpMenu;
class MainMenus;
class PictureEditor;
class PrintPreviewPane;
class PrintService;
class QAction;
class QProgressBar;
class QStackedWidget;
class QTabBar;
class RecentFilesWindow;
class ViewController;
struct PictureState;
struct TileSource;

// The main window: the picture area with its toolbar, the menus, the
// documents and the print preview, wired to the commands. Rules live in
// the plain classes the parts call.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // fileToOpen (absolute, empty for none) opens once the window is shown,
    // before any file passed to openWhenReady meanwhile.
    explicit MainWindow(const QString& fileToOpen, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Files handed over by another instance: held until start-up is done,
    // then opened in the order they came.
    void openWhenReady(const QString& path);

    ViewController* view() const { return m_view; }
    DocumentController& documents() const { return *m_documents; }
    FileOpener& fileOpener() const { return *m_opener; }
    PrintService* printing() const { return m_printing; }
    DocumentRecords& records() { return m_records; }
    RecentFilesWindow* recentFilesWindow() const;
    // The picture edits and each document's undo history.
    PictureEditor* editor() const { return m_editor; }
    QTabBar* documentTabs() const;
    QProgressBar* progressBar() const { return m_progressBar; }
    QAction* action(Command command) const;

    // The airfoil window, shown beside this one; with a file, that file
    // loaded in it. Left without placing a section while this window is
    // hidden (started for the airfoil window alone), it ends the program.
    void showAirfoilWindow(const QString& file = QString());
    AirfoilWindow* airfoilWindow() const;
    // Adds a document for a picture the program made (no file), whose
    // physical width in the unit is given; shows this window if hidden.
    void addPictureDocument(const QImage& picture, const QString& name, float width, Unit unit);

    void showPrintPreview();
    void closePrintPreview();
    bool printPreviewShowing() const { return m_printPreviewShowing; }

    // Replaces message boxes (tests): title and text of each message.
    std::function<void(const QString& title, const QString& text)> showMessage;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWorkspace();
    void connectParts();
    void connectCommands();
    void connectPictureEdits();
    // An edit's result into its document, and into the view when selected.
    void applyEdit(int slot, const PictureState& state);
    void start(const QString& fileToOpen);
    // "Mosarq - " and the selected document's name; "Mosarq" without one.
    void updateWindowTitle();
    void runPrintDialog(bool print);
    void printAllPages();
    void saveTiles();
    // Edit, Notes: the selected document's notes, recorded when saved.
    void showNotesEditor();
    // File, Recent Files: the records; a click opens the file.
    void showRecentFiles();
    void message(const QString& text);
    TileSource tileSource() const;

    bool m_printPreviewShowing = false;
    DocumentRecords m_records;
    ViewController* m_view = nullptr;
    DocumentController* m_documents = nullptr;
    FileOpener* m_opener = nullptr;
    MainMenus* m_menus = nullptr;
    HelpMenu* m_help = nullptr;
    PrintService* m_printing = nullptr;
    PictureEditor* m_editor = nullptr;
    PrintPreviewPane* m_preview = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_pictureArea = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPointer<AirfoilWindow> m_airfoil;
    QPointer<RecentFilesWindow> m_recentFiles;
    OpenQueue m_openQueue;
};
