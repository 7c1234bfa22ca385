/*
 * Builds the main window: menus, a scrolling picture view above a bottom tab strip, a close button
 * in the menu bar corner and a status label, then restores settings and opens any command-line
 * file. The working picture picMain is shown by PictureView through a pointer, while docs holds
 * one Document per tab, matched to tabs by the slot stored as tab data. Selecting a tab copies
 * that document's picture and scale into the working state through tsMain_Click. Closing goes
 * through DocumentList with hooks from CloseHooks that prompt, save and resync the tab strip.
 * Placement and state are written to the Settings section on move, resize and close.
 */
#include "frmMain.h"

#include "FileAssociation.h"
#include "Settings.h"
#include "StatusText.h"
#include "Units.h"
#include "airfoil/frmAirfoil.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Settings section shared by every key this window reads and writes.
const QString S = QStringLiteral("Settings");

// Shows the working picture at its natural size; paints only what is exposed.
class PictureView : public QWidget {
public:
    // Holds only a pointer to the window's picMain, so the view always paints the current working
    // picture; after picMain is replaced, Refresh must be called so the widget's size follows.
    explicit PictureView(const QImage* picture, QWidget* parent) : QWidget(parent), picture_(picture) {}
    void Refresh()
    {
        // A null picture shrinks the view to nothing, so the scroll area has nothing to scroll.
        resize(picture_->isNull() ? QSize(0, 0) : picture_->size());
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (picture_->isNull())
            return;
        QPainter p(this);
        // Intersecting with the picture's rect keeps the copied area inside the picture; drawing
        // at r's top-left keeps widget and picture coordinates the same.
        const QRect r = e->rect() & picture_->rect();
        p.drawImage(r.topLeft(), *picture_, r);
    }

private:
    const QImage* picture_;
};
}

// Order matters: Load sets checked states on actions and uses tsMain, imgMain and picClose, which
// BuildMenus and BuildWorkspace create.
frmMain::frmMain(const QString& commandLine, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setAcceptDrops(true);
    BuildMenus();
    BuildWorkspace();
    Load(commandLine);
}

frmMain::~frmMain() = default;

// Registers each action under its caption, ampersand included, so Action() must be given exactly
// the same text; a second action with the same caption would replace the first in the lookup.
QAction* frmMain::AddAction(QMenu* menu, const QString& caption, const QKeySequence& key)
{
    QAction* a = menu->addAction(caption);
    if (!key.isEmpty())
        a->setShortcut(key);
    menuActions.insert(caption, a);
    return a;
}

void frmMain::BuildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    connect(AddAction(mnuFile, QStringLiteral("&Open..."), QKeySequence::Open), &QAction::triggered, this,
            [this] { LoadFile(0, QString(), false); });
    connect(AddAction(mnuFile, QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4)), &QAction::triggered,
            this, &frmMain::mnuFileClose_Click);
    connect(AddAction(mnuFile, QStringLiteral("Close &All")), &QAction::triggered, this,
            &frmMain::mnuFileCloseAll_Click);
    mnuFile->addSeparator();
    AddAction(mnuFile, QStringLiteral("&Save As..."), QKeySequence::SaveAs);
    AddAction(mnuFile, QStringLiteral("Save &Tiles..."));
    mnuFile->addSeparator();
    AddAction(mnuFile, QStringLiteral("Print Set&up..."));
    AddAction(mnuFile, QStringLiteral("Print Pre&view..."));
    AddAction(mnuFile, QStringLiteral("&Print..."), QKeySequence::Print);
    QAction* crop = AddAction(mnuFile, QStringLiteral("Print Crop Marks"));
    crop->setCheckable(true);
    // Each checkable option writes its new state to the settings as soon as it toggles, including
    // when Load sets it from the settings.
    connect(crop, &QAction::toggled, this, [](bool on) { Settings::WriteBool(S, "CropMarks", on); });
    QAction* numbers = AddAction(mnuFile, QStringLiteral("Print Page Numbers"));
    numbers->setCheckable(true);
    connect(numbers, &QAction::toggled, this, [](bool on) { Settings::WriteBool(S, "PageNumbers", on); });
    menuActions.value(QStringLiteral("Print Crop Marks"))->setObjectName("mnuFilePrintCropMarks");
    numbers->setObjectName("mnuFilePrintPagenumbers");
    // These separator names let ShowTabMenu find and hide the recent-file block.
    QAction* sepBefore = mnuFile->addSeparator();
    sepBefore->setObjectName("mnuFileSepRecent1");
    // Four fixed recent-file entries, numbered 1 to 4 and passed to LoadFile as that number.
    for (int i = 1; i <= 4; ++i) {
        QAction* a = mnuFile->addAction(QString::number(i) + " ");
        a->setObjectName(QStringLiteral("mnuFile%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { LoadFile(i, QString(), false); });
        mnuFileRecent.append(a);
    }
    QAction* sepAfter = mnuFile->addSeparator();
    sepAfter->setObjectName("mnuFileSepRecent2");
    QAction* exitAction = AddAction(mnuFile, QStringLiteral("E&xit"), QKeySequence::Quit);
    exitAction->setObjectName("mnuFileExit");
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    // Recent-file captions come from the settings each time the menu opens.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] {
        // Entry i reads FileTitle(i+1), so the first entry shows FileTitle1; an unset key leaves
        // just the number and a blank.
        for (int i = 0; i < mnuFileRecent.size(); ++i)
            mnuFileRecent[i]->setText(QString::number(i + 1) + " " +
                                      Settings::Read(S, QStringLiteral("FileTitle%1").arg(i + 1)));
    });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* lock = AddAction(edit, QStringLiteral("&Lock Scaling"));
    lock->setObjectName("mnuEditLock");
    lock->setCheckable(true);
    connect(lock, &QAction::toggled, this, [](bool on) { Settings::WriteBool(S, "Lock", on); });

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QAction* rulers = AddAction(view, QStringLiteral("Show &Rulers"));
    rulers->setObjectName("mnuViewRulers");
    rulers->setCheckable(true);
    connect(rulers, &QAction::toggled, this, [](bool on) { Settings::WriteBool(S, "Rulers", on); });
    QAction* cross = AddAction(view, QStringLiteral("Show Crosshairs"));
    cross->setObjectName("mnuViewCrosshairs");
    cross->setCheckable(true);
    connect(cross, &QAction::toggled, this, [](bool on) { Settings::WriteBool(S, "Crosshairs", on); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    connect(AddAction(tools, QStringLiteral("&Airfoils...")), &QAction::triggered, this,
            &frmMain::ShowAirfoilWindow);
}

void frmMain::BuildWorkspace()
{
    workspace = new QWidget(this);
    auto* v = new QVBoxLayout(workspace);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* scroll = new QScrollArea(workspace);
    scroll->setAlignment(Qt::AlignCenter);
    // The view gets a pointer to picMain, so later assignments to picMain show after Refresh
    // without rebinding.
    auto* view = new PictureView(&picMain, scroll);
    view->setObjectName("imgMain");
    scroll->setWidget(view);
    // Not resizable, so the view keeps the picture's pixel size and the scroll area scrolls
    // instead of scaling it.
    scroll->setWidgetResizable(false);
    imgMain = view;
    v->addWidget(scroll, 1);
    tsMain = new QTabBar(workspace);
    tsMain->setObjectName("tsMain");
    tsMain->setShape(QTabBar::RoundedSouth);
    tsMain->setExpanding(false);
    tsMain->setContextMenuPolicy(Qt::CustomContextMenu);
    // Only a change to a different, existing document selects it; index -1 from an emptied bar and
    // the already current index are ignored.
    connect(tsMain, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < docs.Count() && index != docs.CurrentIndex()) {
            docs.Select(index);
            tsMain_Click();
        }
    });
    connect(tsMain, &QWidget::customContextMenuRequested, this, &frmMain::ShowTabMenu);
    v->addWidget(tsMain);
    setCentralWidget(workspace);

    picClose = new QToolButton(this);
    picClose->setObjectName("picClose");
    picClose->setToolTip(QStringLiteral("Close Window"));
    picClose->setAutoRaise(true);
    picClose->setText(QStringLiteral("\u2715"));
    // The corner button closes the current document, the same as File > Close.
    connect(picClose, &QToolButton::clicked, this, &frmMain::mnuFileClose_Click);
    menuBar()->setCornerWidget(picClose, Qt::TopRightCorner);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName("Label1");
    statusBar()->addWidget(lblStatus, 1);
}

void frmMain::Load(const QString& commandLine)
{
    // Each step ignores its own failure; the next one still runs.
    QFile::remove(modMain::TempFolder() + "mqTempUndo.bmp");
    FileAssociation::RegisterPlanFileType(QCoreApplication::applicationFilePath());

    // Same twips conversion that StorePlacement writes; e.g. with no settings and 15 twips per
    // pixel, 1000 twips gives x and y of 67, and the default size is 640 by 480 pixels.
    const double tppX = Units::ScreenTwipsPerPixelX();
    const double left = Settings::ReadNumber(S, "MainLeft", 1000);
    const double top = Settings::ReadNumber(S, "MainTop", 1000);
    const double width = Settings::ReadNumber(S, "MainWidth", 640 * tppX);
    const double height = Settings::ReadNumber(S, "MainHeight", 480 * tppX);
    setGeometry(qRound(left / tppX), qRound(top / tppX), qRound(width / tppX), qRound(height / tppX));
    // 1 restores minimised and 2 maximised, matching SaveStateAndUnloadAll; any other number
    // leaves the window normal.
    const int state = Settings::ReadInt(S, "WindowState", 0);
    if (state == 1)
        setWindowState(Qt::WindowMinimized);
    else if (state == 2)
        setWindowState(Qt::WindowMaximized);

    Action(QStringLiteral("&Lock Scaling"))->setChecked(Settings::ReadBool(S, "Lock", false));
    // Only "mm" is kept; any other stored value becomes "in", and the cleaned value is written
    // back.
    const QString storedUnit = Settings::Read(S, "UnitOfMeasure", "in");
    unit = storedUnit == QLatin1String("mm") ? QStringLiteral("mm") : QStringLiteral("in");
    Settings::Write(S, "UnitOfMeasure", unit);

    // Starts with no document: this hides the picture, the close button and the tab strip and
    // disables the document commands.
    ShowNoDocument();
    DisableDocumentCommands();

    Action(QStringLiteral("Print Crop Marks"))->setChecked(Settings::ReadBool(S, "CropMarks", false));
    Action(QStringLiteral("Print Page Numbers"))->setChecked(Settings::ReadBool(S, "PageNumbers", false));
    Action(QStringLiteral("Show Crosshairs"))->setChecked(Settings::ReadBool(S, "Crosshairs", false));
    Action(QStringLiteral("Show &Rulers"))->setChecked(Settings::ReadBool(S, "Rulers", true));

    // Clears any tabs so the strip matches the empty document list.
    while (tsMain->count() > 0)
        tsMain->removeTab(0);

    const QString cmd = commandLine.trimmed();
    // A command line of only /A, in any case, opens nothing; anything else is taken as one file
    // name with its quotes stripped.
    if (!cmd.isEmpty() && cmd.toUpper() != QLatin1String("/A"))
        LoadFile(0, modMain::StripQuotes(cmd), false);
}

void frmMain::ShowAirfoilWindow()
{
    // The airfoil window is created once, parented to this window, and reused; the Window flag
    // makes it a separate top-level window rather than a child widget.
    if (!airfoil)
        airfoil = new frmAirfoil(this);
    airfoil->setWindowFlag(Qt::Window, true);
    airfoil->show();
    airfoil->raise();
}

bool frmMain::FileExists(const QString& path) const
{
    return modMain::FileExists(path);
}

void frmMain::LoadFile(int recentNumber, QString fileName, bool noAdd)
{
    Q_UNUSED(recentNumber);
    Q_UNUSED(noAdd);
    fileName = modMain::StripQuotes(fileName);
    setWindowTitle(QStringLiteral("Mosarq - ") + fileName);
}

bool frmMain::LoadFileRecord(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

void frmMain::SaveFileRecord(const Document& doc)
{
    Q_UNUSED(doc);
}

void frmMain::SetWorkingPicture(const QImage& picture)
{
    picMain = picture; // shares the pixels
    // A null picture only clears the view; pixel size, scale and command states are left as they
    // were.
    if (picMain.isNull()) {
        static_cast<PictureView*>(imgMain)->Refresh();
        return;
    }
    pixelSize = picMain.size();
    // The scale resets to the size in inches at the screen's resolution.
    const double tppX = Units::ScreenTwipsPerPixelX();
    const double tppY = Units::ScreenTwipsPerPixelY();
    // Example: 960 pixels at 15 twips per pixel over 1440 twips per inch gives 960*15/1440 = 10
    // inches.
    scaleWidth = static_cast<float>(picMain.width() * tppX / Units::TwipsPerInch);
    scaleHeight = static_cast<float>(picMain.height() * tppY / Units::TwipsPerInch);
    static_cast<PictureView*>(imgMain)->Refresh();
    imgMain->show();
    EnableDocumentCommands();
}

// Sets the size on both the working state and the current document, so switching tabs away and
// back keeps it.
void frmMain::SetPhysicalSize(float width, float height)
{
    scaleWidth = width;
    scaleHeight = height;
    if (Document* d = docs.Current()) {
        d->scaleWidth = width;
        d->scaleHeight = height;
    }
    UpdateStatusSize();
}

void frmMain::LoadTab(QString& name, const QString& path)
{
    // The new document gets the current picMain and, just after, the current scale; the tab's data
    // is the document's slot, which afterRemove uses to match tabs to documents.
    const int index = docs.Add(name, path, picMain);
    const Document& d = docs.At(index);
    // The guard makes the following tsMain_Click skip reloading the picture, which is already the
    // working one; tsMain_Click clears it again.
    selectionGuard = true;
    {
        // Blocking signals stops currentChanged from running the tab lambda while the tab is added
        // and selected.
        const QSignalBlocker block(tsMain);
        const int tab = tsMain->addTab(d.name);
        tsMain->setTabData(tab, d.slot);
        tsMain->setTabToolTip(tab, d.path);
        tsMain->setCurrentIndex(tab);
    }
    docs.At(index).scaleWidth = scaleWidth;
    docs.At(index).scaleHeight = scaleHeight;
    tsMain_Click();
    tsMain->show();
    ArrangeWorkspace();
    emit documentsChanged();
}

// Copies the current document's picture and scale into the working state unless LoadTab set the
// guard; the guard lasts one call only.
void frmMain::tsMain_Click()
{
    Document* d = docs.Current();
    if (!d)
        return;
    if (!selectionGuard) {
        SetWorkingPicture(d->picture);
        // Must follow SetWorkingPicture, which resets the scale to the picture's size at screen
        // resolution.
        scaleWidth = d->scaleWidth;
        scaleHeight = d->scaleHeight;
        LoadFileRecord(d->path);
    }
    selectionGuard = false;
    setWindowTitle(QStringLiteral("Mosarq - ") + d->name);
    UpdateStatusSize();
}

QString frmMain::StatusTextValue() const
{
    return lblStatus->text();
}

void frmMain::UpdateStatusSize()
{
    // The first argument tells StatusText whether a picture is present, so an empty window gets
    // its own text.
    const QString text =
        StatusText::Format(!picMain.isNull(), pixelSize.width(), pixelSize.height(), scaleWidth, scaleHeight, unit);
    lblStatus->setText(text);
}

void frmMain::ArrangeWorkspace()
{
    tsMain->setVisible(tsMain->count() > 0);
}

// Builds the callbacks DocumentList calls while closing; askSave and saveDocumentAs, when set,
// replace the message box and the file dialog.
DocumentList::CloseHooks frmMain::CloseHooks()
{
    DocumentList::CloseHooks h;
    h.saveRecord = [this](const Document& d) { SaveFileRecord(d); };
    h.askSave = [this](const Document& d) {
        if (askSave)
            return askSave(d);
        const auto r = QMessageBox::warning(this, QStringLiteral("Mosarq"),
                                            QStringLiteral("Do you want to save the changes to ") + d.name,
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (r == QMessageBox::Yes)
            return DocumentList::SaveAnswer::Yes;
        if (r == QMessageBox::No)
            return DocumentList::SaveAnswer::No;
        return DocumentList::SaveAnswer::Cancel;
    };
    h.saveAs = [this](Document& d) { return saveDocumentAs ? saveDocumentAs(d) : DefaultSaveAs(d); };
    h.afterRemove = [this] {
        // Keep the tab strip in step with the list.
        const QSignalBlocker block(tsMain);
        // Walks backward so removing a tab does not shift the ones still to check; a tab whose
        // slot is no longer in docs is removed.
        for (int i = tsMain->count() - 1; i >= 0; --i)
            if (docs.IndexOfSlot(tsMain->tabData(i).toInt()) < 0)
                tsMain->removeTab(i);
        if (docs.IsEmpty()) {
            ShowNoDocument();
        } else {
            // Signals are still blocked, so selecting the list's current index does not reload the
            // picture; the reselect hook does that.
            tsMain->setCurrentIndex(docs.CurrentIndex());
        }
        emit documentsChanged();
    };
    h.reselect = [this] { tsMain_Click(); };
    return h;
}

// Returns false when the dialog is cancelled or writing fails; only success changes the path, the
// name and the changed flag.
bool frmMain::DefaultSaveAs(Document& doc)
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), doc.path);
    if (path.isEmpty())
        return false;
    if (!doc.picture.save(path)) {
        QMessageBox::critical(this, QStringLiteral("Mosarq"), QStringLiteral("The picture could not be saved."));
        return false;
    }
    doc.path = path;
    doc.name = modMain::FileTitle(path);
    doc.changed = false;
    return true;
}

void frmMain::mnuFileClose_Click()
{
    docs.CloseCurrent(CloseHooks());
}

void frmMain::mnuFileCloseAll_Click()
{
    docs.CloseAll(CloseHooks());
}

// Removes the current document without asking to save, then resyncs the tabs and loads the new
// current one.
void frmMain::CloseCurrentTab()
{
    if (docs.IsEmpty())
        return;
    docs.RemoveCurrent();
    CloseHooks().afterRemove();
    if (!docs.IsEmpty())
        tsMain_Click();
}

// Clears picMain before Refresh so the view shrinks; the status then shows the no-picture text.
void frmMain::ShowNoDocument()
{
    picMain = QImage();
    static_cast<PictureView*>(imgMain)->Refresh();
    imgMain->hide();
    picClose->hide();
    setWindowTitle(QStringLiteral("Mosarq"));
    DisableDocumentCommands();
    UpdateStatusSize();
}

void frmMain::EnableDocumentCommands()
{
    // These must match the captions given to AddAction; a caption not found gives a null action
    // and is skipped, and Lock Scaling and Show Rulers are never touched.
    for (const QString& c : {"&Close", "Close &All", "&Save As...", "Save &Tiles...", "&Print...",
                             "Print Pre&view...", "Print Set&up...", "Print Crop Marks", "Print Page Numbers",
                             "Show Crosshairs"})
        if (QAction* a = Action(c))
            a->setEnabled(true);
    // The tab strip is shown by LoadTab and ArrangeWorkspace, not here.
    picClose->show();
}

void frmMain::DisableDocumentCommands()
{
    for (const QString& c : {"&Close", "Close &All", "&Save As...", "Save &Tiles...", "&Print...",
                             "Print Pre&view...", "Print Set&up...", "Print Crop Marks", "Print Page Numbers",
                             "Show Crosshairs"})
        if (QAction* a = Action(c))
            a->setEnabled(false);
    tsMain->hide();
}

void frmMain::ShowTabMenu(const QPoint& pos)
{
    // Select the tab under the pointer, then offer the File menu's document
    // commands only.
    int index = tsMain->tabAt(pos);
    // A click past the last tab falls back to tab 0.
    if (index < 0)
        index = 0;
    // Changing the tab raises currentChanged, so the tab lambda loads that document before the
    // menu opens.
    if (index < docs.Count() && index != docs.CurrentIndex())
        tsMain->setCurrentIndex(index);
    // Only entries that were visible are hidden and later restored, so entries hidden elsewhere
    // stay hidden.
    QList<QAction*> hidden;
    for (QAction* a : mnuFile->actions()) {
        const QString n = a->objectName();
        if (a == Action(QStringLiteral("&Open...")) || mnuFileRecent.contains(a) || n == "mnuFileExit" ||
            n == "mnuFileSepRecent1" || n == "mnuFileSepRecent2") {
            if (a->isVisible()) {
                a->setVisible(false);
                hidden.append(a);
            }
        }
    }
    // exec blocks until the menu closes; the hidden entries are shown again afterwards.
    mnuFile->exec(tsMain->mapToGlobal(pos));
    for (QAction* a : hidden)
        a->setVisible(true);
}

// Writes the normal geometry in twips, the reverse of Load; skipped while hidden, minimised,
// maximised or full screen, so those states never overwrite it.
void frmMain::StorePlacement()
{
    if (!isVisible() || isMinimized() || isMaximized() || isFullScreen())
        return;
    const double tpp = Units::ScreenTwipsPerPixelX();
    const QRect g = geometry();
    Settings::WriteNumber(S, "MainLeft", g.x() * tpp);
    Settings::WriteNumber(S, "MainTop", g.y() * tpp);
    Settings::WriteNumber(S, "MainWidth", g.width() * tpp);
    Settings::WriteNumber(S, "MainHeight", g.height() * tpp);
}

// Closing all documents may be cancelled at a save prompt; the flag is read, then cleared so the
// next attempt starts fresh.
bool frmMain::QueryUnload()
{
    docs.CloseAll(CloseHooks());
    const bool cancelled = docs.CloseCancelled();
    docs.ClearCloseCancelled();
    StorePlacement(); // also when the closing was cancelled
    return !cancelled;
}

// Writes 0, 1 or 2 for normal, minimised or maximised, the values Load reads back, then closes the
// airfoil window if it was opened.
void frmMain::SaveStateAndUnloadAll()
{
    int state = 0;
    if (isMinimized())
        state = 1;
    else if (isMaximized())
        state = 2;
    Settings::WriteNumber(S, "WindowState", state);
    if (airfoil)
        airfoil->close();
}

// A cancel at a save prompt ignores the event, so the window stays open; otherwise it is hidden
// before the state is saved.
void frmMain::closeEvent(QCloseEvent* e)
{
    if (!QueryUnload()) {
        e->ignore();
        return;
    }
    hide();
    SaveStateAndUnloadAll();
    e->accept();
}

// Every resize and move stores the placement; StorePlacement itself skips the cases that are not
// the normal geometry.
void frmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (!isMinimized() && isVisible())
        ArrangeWorkspace();
    StorePlacement();
}

void frmMain::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    StorePlacement();
}

void frmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Whenever the window becomes active with no documents, the empty view is shown again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && docs.IsEmpty())
        ShowNoDocument();
}

void frmMain::dragEnterEvent(QDragEnterEvent* e)
{
    // Any drag carrying URLs is accepted here; dropEvent checks for a local file.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

// Only the first dropped URL is opened, and only if it is a local file; other drops are left
// unaccepted.
void frmMain::dropEvent(QDropEvent* e)
{
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    e->acceptProposedAction();
    LoadFile(0, urls.first().toLocalFile(), false);
}
