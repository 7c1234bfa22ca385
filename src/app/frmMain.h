#pragma once
#include "DocumentList.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QTabBar;
class QToolButton;
class QWidget;
class frmAirfoil;

// The main window: owns the documents and wires every feature's classes to
// the user. Rules live in the plain classes it calls.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(const QString& commandLine, QWidget* parent = nullptr);
    ~frmMain() override;

    // Opens a file into a new document. recentNumber 0 = not from the list,
    // 1..4 = that entry; an empty name with number 0 shows the Open dialog.
    void LoadFile(int recentNumber, QString fileName, bool noAdd);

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
    const QImage& WorkingPicture() const { return picMain; }

    DocumentList& Documents() { return docs; }
    QTabBar* Tabs() const { return tsMain; }
    QString StatusTextValue() const;
    QAction* Action(const QString& caption) const { return menuActions.value(caption); }

    // Physical size of the working picture, in the unit.
    float ScaleWidth() const { return scaleWidth; }
    float ScaleHeight() const { return scaleHeight; }
    QString Unit() const { return unit; }
    void SetPhysicalSize(float width, float height);

    // Replaces the save prompt (tests, scripted use).
    std::function<DocumentList::SaveAnswer(const Document&)> askSave;
    // Replaces the Save As dialog; returns true when the document was written.
    std::function<bool(Document&)> saveDocumentAs;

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
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void Load(const QString& commandLine);
    void BuildMenus();
    void BuildWorkspace();
    void EnableDocumentCommands();
    void DisableDocumentCommands();
    void StorePlacement();
    bool QueryUnload();
    void SaveStateAndUnloadAll();
    DocumentList::CloseHooks CloseHooks();
    bool DefaultSaveAs(Document& doc);
    void ShowTabMenu(const QPoint& pos);
    void ShowAirfoilWindow();
    QAction* AddAction(QMenu* menu, const QString& caption, const QKeySequence& key = {});

    DocumentList docs;
    QImage picMain;          // the working picture
    float scaleWidth = 0;    // its physical size
    float scaleHeight = 0;
    QString unit = QStringLiteral("in");
    QSize pixelSize;
    bool selectionGuard = false; // "DoNotLoad" while LoadTab selects
    bool printPreviewShowing = false;

    QTabBar* tsMain = nullptr;
    QWidget* imgMain = nullptr;
    QWidget* workspace = nullptr;
    QLabel* lblStatus = nullptr;
    QToolButton* picClose = nullptr;
    QMenu* mnuFile = nullptr;
    QList<QAction*> mnuFileRecent;
    QHash<QString, QAction*> menuActions;
    frmAirfoil* airfoil = nullptr;
};
