#pragma once
#include "core/DocumentList.h"
#include "app/OpenQueue.h"
#include "core/Units.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QStackedWidget;
class QTabBar;
class QWidget;
class AirfoilWindow;
class PictureEditor;
class PrintPreviewPane;
class PrintService;
struct PictureState;
class ViewController;
struct TileSource;

// The main window: owns the documents and wires every feature's classes to
// the user. Rules live in the plain classes it calls.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // fileToOpen (absolute, empty for none) opens once the window is shown,
    // before any file passed to OpenWhenReady meanwhile.
    explicit MainWindow(const QString& fileToOpen, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Files handed over by another instance: held until start-up is done,
    // then opened in the order they came.
    void openWhenReady(const QString& path);

    // Opens a file into a new document. recentNumber 0 = not from the list,
    // 1..4 = that entry; an empty name with number 0 shows the Open dialog.
    void loadFile(int recentNumber, QString fileName, bool noAdd);

    // Files dropped on the window or the picture area: opens the first.
    bool openDropped(const QMimeData* data);

    // Adds a document holding the working picture and selects it.
    void loadTab(QString& name, const QString& path);
    // The selection reaction of the tab strip.
    void tsMainClick();
    void mnuFileCloseClick();
    void mnuFileCloseAllClick();
    void closeCurrentTab();
    void showNoDocument();
    void updateStatusSize();
    void arrangeWorkspace();
    bool fileExists(const QString& path) const;

    // Puts a picture into the working picture and runs its change reaction.
    void setWorkingPicture(const QImage& picture);
    const QImage& workingPicture() const;

    DocumentList& documents() { return m_docs; }
    QTabBar* tabs() const { return m_tsMain; }
    ViewController* view() const { return m_view; }
    PrintService* printing() const { return m_printing; }
    // The picture edits and their undo history, per document.
    PictureEditor* editor() const { return m_editor; }
    QString statusTextValue() const;
    QAction* action(const QString& caption) const { return m_menuActions.value(caption); }
    // The PDF last opened, for inserting one of its pages later.
    QString lastPdf() const { return m_lastPdf; }

    // Physical size of the working picture, in the unit.
    float scaleWidth() const;
    float scaleHeight() const;
    Unit unit() const;
    void setPhysicalSize(float width, float height);

    // Print preview.
    void showPrintPreview();
    void closePrintPreview();
    bool printPreviewShowing() const { return m_printPreviewShowing; }

    // Replaces the save prompt (tests, scripted use).
    std::function<DocumentList::SaveAnswer(const Document&)> askSave;
    // Replaces the Save As dialog; returns true when the document was written.
    std::function<bool(Document&)> saveDocumentAs;
    // Replaces message boxes (tests): title and text of each message.
    std::function<void(const QString& title, const QString& text)> showMessage;

    // Replaces handing a file to the desktop's viewer (tests).
    std::function<void(const QString& path)> openExternally;

    // Stand-ins until the file records store exists: no record is found.
    bool loadFileRecord(const QString& path);
    void saveFileRecord(const Document& doc);

signals:
    void documentsChanged();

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
    void load(const QString& fileToOpen);
    void restorePlacement();
    // "Mosarq - " and the selected document's name; "Mosarq" without one.
    void updateWindowTitle();
    void buildMenus();
    // Picture edits: the Edit menu's commands, and an edit's result into its document.
    void addPictureCommands(QMenu* edit);
    void applyEdit(int slot, const PictureState& state);
    void syncPictureCommands();
    void buildWorkspace();
    void wireView();
    void syncMenusFromCommands();
    void runCommand(const QString& key);
    void storePlacement();
    bool queryUnload();
    void saveStateAndUnloadAll();
    DocumentList::CloseHooks closeHooks();
    bool defaultSaveAs(Document& doc);
    void saveTiles();
    void showTabMenu(const QPoint& pos);
    void showAirfoilWindow();
    void message(const QString& text);
    void dxfProgress(const QString& path, qint64 total, qint64 done);
    TileSource source() const;
    QAction* addAction(QMenu* menu, const QString& caption, const QKeySequence& key = {});

    DocumentList m_docs;
    bool m_selectionGuard = false; // "DoNotLoad" while LoadTab selects
    bool m_printPreviewShowing = false;
    QString m_lastPdf;

    ViewController* m_view = nullptr;
    PrintService* m_printing = nullptr;
    PictureEditor* m_editor = nullptr;
    QList<QAction*> m_pictureActions; // enabled with a document, while no edit runs
    PrintPreviewPane* m_preview = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_pictureArea = nullptr;
    QTabBar* m_tsMain = nullptr;
    QProgressBar* m_prbStat = nullptr;
    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuEdit = nullptr;
    QList<QAction*> m_mnuFileRecent;
    QHash<QString, QAction*> m_menuActions;
    AirfoilWindow* m_airfoil = nullptr;
    OpenQueue m_openQueue;
};
