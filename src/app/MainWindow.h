#pragma once
#include "core/DocumentList.h"
#include "app/OpenQueue.h"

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
class PrintPreviewPane;
class PrintService;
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
    void OpenWhenReady(const QString& path);

    // Opens a file into a new document. recentNumber 0 = not from the list,
    // 1..4 = that entry; an empty name with number 0 shows the Open dialog.
    void LoadFile(int recentNumber, QString fileName, bool noAdd);

    // Files dropped on the window or the picture area: opens the first.
    bool OpenDropped(const QMimeData* data);

    // Adds a document holding the working picture and selects it.
    void LoadTab(QString& name, const QString& path);
    // The selection reaction of the tab strip.
    void tsMain_Click();
    void mnuFileClose_Click();
    void mnuFileCloseAll_Click();
    void CloseCurrentTab();
    void ShowNoDocument();
    void UpdateStatusSize();
    void ArrangeWorkspace();
    bool FileExists(const QString& path) const;

    // Puts a picture into the working picture and runs its change reaction.
    void SetWorkingPicture(const QImage& picture);
    const QImage& WorkingPicture() const;

    DocumentList& Documents() { return docs; }
    QTabBar* Tabs() const { return tsMain; }
    ViewController* View() const { return view; }
    PrintService* Printing() const { return printing; }
    QString StatusTextValue() const;
    QAction* Action(const QString& caption) const { return menuActions.value(caption); }
    // The PDF last opened, for inserting one of its pages later.
    QString LastPdf() const { return lastPdf; }

    // Physical size of the working picture, in the unit.
    float ScaleWidth() const;
    float ScaleHeight() const;
    QString Unit() const;
    void SetPhysicalSize(float width, float height);

    // Print preview.
    void ShowPrintPreview();
    void ClosePrintPreview();
    bool PrintPreviewShowing() const { return printPreviewShowing; }

    // Replaces the save prompt (tests, scripted use).
    std::function<DocumentList::SaveAnswer(const Document&)> askSave;
    // Replaces the Save As dialog; returns true when the document was written.
    std::function<bool(Document&)> saveDocumentAs;
    // Replaces message boxes (tests): title and text of each message.
    std::function<void(const QString& title, const QString& text)> showMessage;

    // Replaces handing a file to the desktop's viewer (tests).
    std::function<void(const QString& path)> openExternally;

    // Stand-ins until the file records store exists: no record is found.
    bool LoadFileRecord(const QString& path);
    void SaveFileRecord(const Document& doc);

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
    void Load(const QString& fileToOpen);
    void RestorePlacement();
    // "Mosarq - " and the selected document's name; "Mosarq" without one.
    void updateWindowTitle();
    void BuildMenus();
    void BuildWorkspace();
    void WireView();
    void SyncMenusFromCommands();
    void RunCommand(const QString& key);
    void StorePlacement();
    bool QueryUnload();
    void SaveStateAndUnloadAll();
    DocumentList::CloseHooks CloseHooks();
    bool DefaultSaveAs(Document& doc);
    void SaveTiles();
    void ShowTabMenu(const QPoint& pos);
    void ShowAirfoilWindow();
    void Message(const QString& text);
    void DxfProgress(const QString& path, qint64 total, qint64 done);
    TileSource Source() const;
    QAction* AddAction(QMenu* menu, const QString& caption, const QKeySequence& key = {});

    DocumentList docs;
    bool selectionGuard = false; // "DoNotLoad" while LoadTab selects
    bool printPreviewShowing = false;
    QString lastPdf;

    ViewController* view = nullptr;
    PrintService* printing = nullptr;
    PrintPreviewPane* preview = nullptr;
    QStackedWidget* stack = nullptr;
    QWidget* pictureArea = nullptr;
    QTabBar* tsMain = nullptr;
    QProgressBar* prbStat = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QList<QAction*> mnuFileRecent;
    QHash<QString, QAction*> menuActions;
    AirfoilWindow* airfoil = nullptr;
    OpenQueue m_openQueue;
};
