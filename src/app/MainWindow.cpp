#include "app/MainWindow.h"

#include "app/FileAssociation.h"
#include "formats/ImageCodec.h"
#include "formats/OpenFilter.h"
#include "formats/PictureReader.h"
#include "core/RecentFiles.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "app/WindowPlacement.h"
#include "airfoil/AirfoilWindow.h"
#include "app/DxfRasterizeDialog.h"
#include "core/FileUtils.h"
#include "output/PrintPreviewPane.h"
#include "output/PrintService.h"
#include "output/TileRenderer.h"
#include "view/widgets/ViewController.h"
#include "view/widgets/ViewWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <climits>

namespace {
const QString S = QStringLiteral("Settings");

// Restores the normal pointer however a load ends.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
}

MainWindow::MainWindow(const QString& fileToOpen, QWidget* parent)
    : QMainWindow(parent), m_openQueue([this](const QString& path) { LoadFile(0, path, false); })
{
    setObjectName(QStringLiteral("MainWindow"));
    setAcceptDrops(true);
    printing = new PrintService(this);
    BuildMenus();
    BuildWorkspace();
    WireView();
    Load(fileToOpen);
}

void MainWindow::OpenWhenReady(const QString& path)
{
    m_openQueue.add(path);
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::AddAction(QMenu* menu, const QString& caption, const QKeySequence& key)
{
    QAction* a = menu->addAction(caption);
    if (!key.isEmpty())
        a->setShortcut(key);
    menuActions.insert(caption, a);
    return a;
}

void MainWindow::BuildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    connect(AddAction(mnuFile, QStringLiteral("&Open..."), QKeySequence::Open), &QAction::triggered, this,
            [this] { LoadFile(0, QString(), false); });
    connect(AddAction(mnuFile, QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4)), &QAction::triggered,
            this, &MainWindow::mnuFileClose_Click);
    connect(AddAction(mnuFile, QStringLiteral("Close &All")), &QAction::triggered, this,
            &MainWindow::mnuFileCloseAll_Click);
    mnuFile->addSeparator();
    connect(AddAction(mnuFile, QStringLiteral("&Save As..."), QKeySequence::SaveAs), &QAction::triggered, this,
            [this] {
                if (Document* d = docs.Current())
                    if (saveDocumentAs ? saveDocumentAs(*d) : DefaultSaveAs(*d)) {
                        tsMain->setTabText(docs.CurrentIndex(), d->name);
                        tsMain->setTabToolTip(docs.CurrentIndex(), d->path);
                        updateWindowTitle();
                    }
            });
    connect(AddAction(mnuFile, QStringLiteral("Save &Tiles...")), &QAction::triggered, this, &MainWindow::SaveTiles);
    mnuFile->addSeparator();
    connect(AddAction(mnuFile, QStringLiteral("Print Set&up...")), &QAction::triggered, this, [this] {
        printing->RunPrintDialog(false, Source(), this);
        view->SetPrinterName(printing->Printer().printerName());
    });
    connect(AddAction(mnuFile, QStringLiteral("Print Pre&view...")), &QAction::triggered, this,
            &MainWindow::ShowPrintPreview);
    connect(AddAction(mnuFile, QStringLiteral("&Print..."), QKeySequence::Print), &QAction::triggered, this, [this] {
        printing->RunPrintDialog(true, Source(), this);
        view->SetPrinterName(printing->Printer().printerName());
    });
    QAction* crop = AddAction(mnuFile, QStringLiteral("Print Crop Marks"));
    crop->setObjectName("mnuFilePrintCropMarks");
    crop->setCheckable(true);
    connect(crop, &QAction::toggled, this, [](bool on) { PrintService::SetCropMarks(on); });
    QAction* numbers = AddAction(mnuFile, QStringLiteral("Print Page Numbers"));
    numbers->setObjectName("mnuFilePrintPagenumbers");
    numbers->setCheckable(true);
    connect(numbers, &QAction::toggled, this, [](bool on) { PrintService::SetPageNumbers(on); });
    QAction* sepBefore = mnuFile->addSeparator();
    sepBefore->setObjectName("mnuFileSepRecent1");
    for (int i = 1; i <= RecentFiles::Count; ++i) {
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
        const RecentFiles recent = RecentFiles::Load();
        for (int i = 0; i < mnuFileRecent.size(); ++i)
            mnuFileRecent[i]->setText(recent.Caption(i + 1));
    });

    mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    connect(AddAction(mnuEdit, QStringLiteral("Select &All"), QKeySequence::SelectAll), &QAction::triggered, this,
            [this] { view->SelectAll(); });
    mnuEdit->addSeparator();
    QMenu* format = mnuEdit->addMenu(QStringLiteral("&Format"));
    QAction* inches = AddAction(format, QStringLiteral("&Inches"));
    inches->setCheckable(true);
    connect(inches, &QAction::triggered, this, [this] { view->SetUnitFromMenu(QStringLiteral("in")); });
    QAction* mm = AddAction(format, QStringLiteral("&Millimetres"));
    mm->setCheckable(true);
    connect(mm, &QAction::triggered, this, [this] { view->SetUnitFromMenu(QStringLiteral("mm")); });
    QAction* lock = AddAction(mnuEdit, QStringLiteral("&Lock Scaling"), QKeySequence(Qt::CTRL | Qt::Key_L));
    lock->setObjectName("mnuEditLock");
    lock->setCheckable(true);
    connect(lock, &QAction::toggled, this, [this](bool on) {
        view->SetLockScaling(on);
        view->ScaleTextBox()->setEnabled(!on && view->HasPicture());
    });

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    connect(AddAction(viewMenu, QStringLiteral("Zoom &In                    +")), &QAction::triggered, this,
            [this] { view->ZoomIn(); });
    connect(AddAction(viewMenu, QStringLiteral("Zoom &Out                  -")), &QAction::triggered, this,
            [this] { view->ZoomOut(); });
    connect(AddAction(viewMenu, QStringLiteral("Zoom to 100%")), &QAction::triggered, this,
            [this] { view->Zoom100(); });
    connect(AddAction(viewMenu, QStringLiteral("Zoom to Width")), &QAction::triggered, this,
            [this] { view->ZoomToWidth(); });
    connect(AddAction(viewMenu, QStringLiteral("Zoom to Window")), &QAction::triggered, this,
            [this] { view->ZoomToWindow(); });
    viewMenu->addSeparator();
    QAction* rulers = AddAction(viewMenu, QStringLiteral("Show &Rulers"));
    rulers->setObjectName("mnuViewRulers");
    rulers->setCheckable(true);
    connect(rulers, &QAction::toggled, this, [this](bool on) { view->SetShowRulers(on); });
    QAction* cross = AddAction(viewMenu, QStringLiteral("Show Crosshairs"));
    cross->setObjectName("mnuViewCrosshairs");
    cross->setCheckable(true);
    connect(cross, &QAction::toggled, this, [this](bool on) { view->SetShowCrosshairs(on); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    connect(AddAction(tools, QStringLiteral("&Airfoils...")), &QAction::triggered, this,
            &MainWindow::ShowAirfoilWindow);
}

void MainWindow::BuildWorkspace()
{
    stack = new QStackedWidget(this);
    pictureArea = new QWidget(stack);
    pictureArea->setObjectName("pictureArea");
    pictureArea->setAcceptDrops(true);
    pictureArea->installEventFilter(this);
    stack->addWidget(pictureArea);
    setCentralWidget(stack);

    view = new ViewController(pictureArea, this);
    QToolBar* bar = view->BuildToolbar(this);
    addToolBar(Qt::TopToolBarArea, bar);
    view->StyleToolbars(menuBar());

    tsMain = new QTabBar(pictureArea);
    tsMain->setObjectName("tsMain");
    tsMain->setShape(QTabBar::RoundedSouth);
    tsMain->setExpanding(false);
    tsMain->setDrawBase(false);
    tsMain->setContextMenuPolicy(Qt::CustomContextMenu);
    view->SetTabStrip(tsMain);
    connect(tsMain, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < docs.Count() && index != docs.CurrentIndex()) {
            docs.Select(index);
            tsMain_Click();
        }
    });
    connect(tsMain, &QWidget::customContextMenuRequested, this, &MainWindow::ShowTabMenu);

    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(view->StatusStrip(), 1);
    prbStat = new QProgressBar(this);
    prbStat->setObjectName("prbStat");
    prbStat->setMaximumWidth(200);
    prbStat->hide();
    statusBar()->addPermanentWidget(prbStat);
}

void MainWindow::WireView()
{
    connect(view, &ViewController::commandTriggered, this, &MainWindow::RunCommand);
    connect(view, &ViewController::closeRequested, this, &MainWindow::mnuFileClose_Click);
    connect(view, &ViewController::commandStateChanged, this, &MainWindow::SyncMenusFromCommands);
    connect(view, &ViewController::editMenuRequested, this, [this](const QPoint& pos) { mnuEdit->exec(pos); });
    connect(view, &ViewController::zoomChanged, this, [this](int percent) {
        if (Document* d = docs.Current())
            d->zoomText = QString::number(percent);
    });
    connect(view, &ViewController::scaleChanged, this, [this](float w, float h, const QString&) {
        if (Document* d = docs.Current()) {
            d->scaleWidth = w;
            d->scaleHeight = h;
        }
    });
    connect(view, &ViewController::unitChanged, this, [this](const QString& unit) {
        Action(QStringLiteral("&Inches"))->setChecked(!Units::IsMm(unit));
        Action(QStringLiteral("&Millimetres"))->setChecked(Units::IsMm(unit));
    });
}

void MainWindow::SyncMenusFromCommands()
{
    const CommandTable::State& state = view->CommandState();
    for (auto it = menuActions.cbegin(); it != menuActions.cend(); ++it) {
        if (CommandTable::DocumentMenuItems().contains(it.key()))
            it.value()->setEnabled(state.IsEnabled(it.key()));
    }
    if (view->HasPicture())
        view->SetPrinterName(printing->Printer().printerName());
}

void MainWindow::RunCommand(const QString& key)
{
    if (key == QLatin1String("Open"))
        LoadFile(0, QString(), false);
    else if (key == QLatin1String("Save"))
        Action(QStringLiteral("&Save As..."))->trigger();
    else if (key == QLatin1String("Print")) {
        if (view->HasPicture())
            printing->PrintAll(Source(), this);
    } else if (key == QLatin1String("PrintPreview"))
        ShowPrintPreview();
    else if (key == QLatin1String("Airfoil"))
        ShowAirfoilWindow();
}

void MainWindow::Load(const QString& fileToOpen)
{
    // Each step ignores its own failure; the next one still runs.
    QFile::remove(FileUtils::TempFolder() + "mqTempUndo.bmp");
    // Registering the plan file type touches the disk: after the window shows.
    QTimer::singleShot(1000, this, [] { FileAssociation::RegisterPlanFileType(QCoreApplication::applicationFilePath()); });

    RestorePlacement();
    const int state = Settings::ReadInt(S, "WindowState", 0);
    if (state == 1)
        setWindowState(Qt::WindowMinimized);
    else if (state == 2)
        setWindowState(Qt::WindowMaximized);

    Action(QStringLiteral("&Lock Scaling"))->setChecked(Settings::ReadBool(S, "Lock", false));
    view->SetUnit(Settings::Read(S, "UnitOfMeasure", "in") == QLatin1String("mm") ? QStringLiteral("mm")
                                                                                  : QStringLiteral("in"));
    Settings::Write(S, "UnitOfMeasure", view->Unit());
    Action(QStringLiteral("&Inches"))->setChecked(view->Unit() == QLatin1String("in"));
    Action(QStringLiteral("&Millimetres"))->setChecked(Units::IsMm(view->Unit()));

    ShowNoDocument();

    Action(QStringLiteral("Print Crop Marks"))->setChecked(PrintService::CropMarks());
    Action(QStringLiteral("Print Page Numbers"))->setChecked(PrintService::PageNumbers());
    Action(QStringLiteral("Show Crosshairs"))->setChecked(Settings::ReadBool(S, "Crosshairs", false));
    Action(QStringLiteral("Show &Rulers"))->setChecked(Settings::ReadBool(S, "Rulers", true));
    view->SetShowRulers(Action(QStringLiteral("Show &Rulers"))->isChecked());

    while (tsMain->count() > 0)
        tsMain->removeTab(0);

    // Opened once the window is shown, so the picture area has its size
    // when the zoom range is set; files handed over while starting wait.
    if (!fileToOpen.isEmpty())
        m_openQueue.add(fileToOpen);
    QTimer::singleShot(0, this, [this] { m_openQueue.setReady(); });
}

void MainWindow::RestorePlacement()
{
    const QString keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    for (const QString& key : keys) {
        if (Settings::Read(S, key).isEmpty()) {
            // First start: a window for working in, not a corner of the screen.
            setGeometry(WindowPlacement::firstStart(screen()->availableGeometry()));
            return;
        }
    }
    const double tppX = Units::ScreenTwipsPerPixelX();
    const double left = Settings::ReadNumber(S, "MainLeft", 1000);
    const double top = Settings::ReadNumber(S, "MainTop", 1000);
    const double width = Settings::ReadNumber(S, "MainWidth", 640 * tppX);
    const double height = Settings::ReadNumber(S, "MainHeight", 480 * tppX);
    setGeometry(qRound(left / tppX), qRound(top / tppX), qRound(width / tppX), qRound(height / tppX));
}

void MainWindow::ShowAirfoilWindow()
{
    if (!airfoil)
        airfoil = new AirfoilWindow(this);
    airfoil->setWindowFlag(Qt::Window, true);
    airfoil->show();
    airfoil->raise();
}

bool MainWindow::FileExists(const QString& path) const
{
    return FileUtils::FileExists(path);
}

void MainWindow::Message(const QString& text)
{
    const QString title = QStringLiteral("Mosarq");
    if (showMessage) {
        showMessage(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::DxfProgress(const QString& path, qint64 total, qint64 done)
{
    if (done == 0) {
        statusBar()->showMessage(QStringLiteral("Reading '") + path + QStringLiteral("'..."));
        QCoreApplication::processEvents();
        prbStat->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
        prbStat->show();
    }
    prbStat->setValue(static_cast<int>(std::min<qint64>(done, INT_MAX)));
    if (done >= total) {
        prbStat->hide();
        statusBar()->clearMessage();
    }
}

void MainWindow::LoadFile(int recentNumber, QString fileName, bool noAdd)
{
    // A file handed over or dropped while the preview shows opens in the
    // ordinary view.
    ClosePrintPreview();
    // With Lock Scaling the new picture takes the zoom and width of this one.
    const ViewController::OpenSnapshot snapshot = view->TakeOpenSnapshot();

    RecentFiles recent = RecentFiles::Load();
    QString path, title;
    if (recentNumber == 0) {
        if (!fileName.isEmpty()) {
            path = title = fileName;
        } else {
            QFileDialog dialog(this, QStringLiteral("Open"));
            dialog.setFileMode(QFileDialog::ExistingFile);
            // Start where the newest recent file lies.
            const QString lastFolder = FileUtils::FolderOfPath(recent.At(1).path);
            if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
                dialog.setDirectory(lastFolder);
            const QStringList filters = OpenFilter::NameFilters();
            dialog.setNameFilters(filters);
            const int number = OpenFilter::ReadFileFilter();
            if (number >= 1 && number <= filters.size())
                dialog.selectNameFilter(filters.at(number - 1));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return;
            path = dialog.selectedFiles().first();
            title = FileUtils::FileTitle(path);
            OpenFilter::WriteFileFilter(OpenFilter::NumberOf(dialog.selectedNameFilter()));
        }
    } else {
        const RecentFiles::Entry e = recent.Pick(recentNumber);
        if (e.path.isEmpty())
            return;
        recent.Save();
        path = e.path;
        title = e.title;
    }

    LoadFileRecord(path);

    PictureReader::Options options;
    options.title = title;
    const PictureReader::ReaderKind kind = PictureReader::ReaderFor(path);
    if (kind == PictureReader::ReaderKind::Dxf) {
        const DxfReader::RasterizeResult r = DxfRasterizeDialog::Ask(this);
        if (r.cancelled)
            return;
        options.dxfWidth = r.Width();
        options.greyscale = r.greyscale;
        options.progress = [this, path](qint64 total, qint64 done) { DxfProgress(path, total, done); };
    }

    PictureReader::Result result;
    {
        BusyCursor busy;
        result = PictureReader::Read(path, options);
    }
    prbStat->hide();

    const bool addToRecent = recentNumber == 0 && !noAdd;
    switch (result.kind) {
    case PictureReader::Result::Pdf:
        if (openExternally)
            openExternally(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        lastPdf = path;
        if (addToRecent && recent.Add(path, title))
            recent.Save();
        return;
    case PictureReader::Result::Airfoil:
        if (addToRecent && recent.Add(path, title))
            recent.Save();
        ShowAirfoilWindow();
        return;
    case PictureReader::Result::Cancelled:
        return;
    case PictureReader::Result::Unsupported:
    case PictureReader::Result::Error:
        // Nothing half-made: no document, the list as it was.
        Message(result.errorMessage);
        return;
    case PictureReader::Result::Picture:
        break;
    }

    if (addToRecent) {
        recent.Add(path, title);
        recent.Save();
    }

    view->SetPicture(result.image);
    view->SetZoomRange();
    view->SetTool(ViewController::Tool::Hand);
    QString name = PictureReader::DocumentName(title);
    if (name == QLatin1String("scantmp.bmp")) {
        QString untitled;
        LoadTab(untitled, QString());
    } else {
        LoadTab(name, path);
    }
    view->FinishOpen(snapshot);
    UpdateStatusSize();
    view->ApplyZoom();
}

bool MainWindow::LoadFileRecord(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

void MainWindow::SaveFileRecord(const Document& doc)
{
    Q_UNUSED(doc);
}

const QImage& MainWindow::WorkingPicture() const
{
    return view->Picture();
}

void MainWindow::SetWorkingPicture(const QImage& picture)
{
    view->SetPicture(picture);
}

float MainWindow::ScaleWidth() const
{
    return view->PhysicalWidth();
}

float MainWindow::ScaleHeight() const
{
    return view->PhysicalHeight();
}

QString MainWindow::Unit() const
{
    return view->Unit();
}

void MainWindow::SetPhysicalSize(float width, float height)
{
    view->SetPhysicalSize(width, height);
    if (Document* d = docs.Current()) {
        d->scaleWidth = width;
        d->scaleHeight = height;
    }
    UpdateStatusSize();
}

TileSource MainWindow::Source() const
{
    TileSource s;
    s.picture = view->Picture();
    s.scaleWidth = view->PhysicalWidth();
    s.scaleHeight = view->PhysicalHeight();
    s.unit = view->Unit();
    s.title = docs.Current() ? docs.Current()->name : QString();
    return s;
}

void MainWindow::LoadTab(QString& name, const QString& path)
{
    const int index = docs.Add(name, path, view->Picture());
    Document& d = docs.At(index);
    d.scaleWidth = view->PhysicalWidth();
    d.scaleHeight = view->PhysicalHeight();
    selectionGuard = true;
    {
        const QSignalBlocker block(tsMain);
        const int tab = tsMain->addTab(d.name);
        tsMain->setTabData(tab, d.slot);
        tsMain->setTabToolTip(tab, d.path);
        tsMain->setCurrentIndex(tab);
    }
    tsMain_Click();
    tsMain->show();
    ArrangeWorkspace();
    emit documentsChanged();
}

void MainWindow::tsMain_Click()
{
    Document* d = docs.Current();
    if (!d)
        return;
    if (!selectionGuard) {
        view->SetPicture(d->picture);
        view->SetPhysicalSize(d->scaleWidth, d->scaleHeight);
        bool ok = false;
        const int zoom = d->zoomText.toInt(&ok);
        if (ok)
            view->SetZoomValue(zoom);
        LoadFileRecord(d->path);
        view->SetUnit(view->Unit());
    }
    selectionGuard = false;
    updateWindowTitle();
    UpdateStatusSize();
    view->ClearZoomButtons();
    view->ZoomChangeReaction();
}

QString MainWindow::StatusTextValue() const
{
    return view->StatusText();
}

void MainWindow::UpdateStatusSize()
{
    view->UpdateStatusSize();
}

void MainWindow::ArrangeWorkspace()
{
    QVector<double> widths;
    const double tpp = Units::ScreenTwipsPerPixelX();
    for (int i = 0; i < tsMain->count(); ++i)
        widths.append(tsMain->tabRect(i).width() * tpp);
    tsMain->setVisible(tsMain->count() > 0);
    view->ArrangeWorkspace(widths);
}

DocumentList::CloseHooks MainWindow::CloseHooks()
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
        for (int i = tsMain->count() - 1; i >= 0; --i)
            if (docs.IndexOfSlot(tsMain->tabData(i).toInt()) < 0)
                tsMain->removeTab(i);
        if (docs.IsEmpty())
            ShowNoDocument();
        else
            tsMain->setCurrentIndex(docs.CurrentIndex());
        emit documentsChanged();
    };
    h.reselect = [this] {
        tsMain_Click();
        ArrangeWorkspace();
    };
    return h;
}

bool MainWindow::DefaultSaveAs(Document& doc)
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), doc.path);
    if (path.isEmpty())
        return false;
    QString error;
    if (!ImageCodec::SaveByExtension(doc.picture, path, &error)) {
        Message(QStringLiteral("The picture could not be saved.\n") + error);
        return false;
    }
    doc.path = path;
    doc.name = FileUtils::FileTitle(path);
    doc.changed = false;
    return true;
}

void MainWindow::SaveTiles()
{
    if (!view->HasPicture())
        return;
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save Tiles"), QString(),
                                                      QStringLiteral("Bitmaps (*.bmp);;PNG (*.png);;TIFF (*.tif)"));
    if (name.isEmpty())
        return;
    const TileResult r = printing->SaveTiles(Source(), name, 0, 0, this);
    if (!r.error.isEmpty())
        Message(r.error);
}

void MainWindow::ShowPrintPreview()
{
    if (!view->HasPicture() || printPreviewShowing)
        return;
    if (!preview) {
        preview = new PrintPreviewPane(printing, [this] { return Source(); }, stack);
        stack->addWidget(preview);
        connect(preview, &PrintPreviewPane::Closed, this, &MainWindow::ClosePrintPreview);
    }
    printPreviewShowing = true;
    view->SetPreviewShowing(true);
    // The preview is a mode of its own: no menus, main toolbar or tabs.
    menuBar()->hide();
    if (QToolBar* bar = view->Toolbar())
        bar->hide();
    tsMain->hide();
    stack->setCurrentWidget(preview);
    preview->Open();
}

void MainWindow::ClosePrintPreview()
{
    if (!printPreviewShowing)
        return;
    printPreviewShowing = false;
    view->SetPreviewShowing(false);
    stack->setCurrentWidget(pictureArea);
    menuBar()->show();
    if (QToolBar* bar = view->Toolbar())
        bar->show();
    // Back to the physical size, the zoomed view and the rulers.
    if (!docs.IsEmpty()) {
        tsMain->show();
        tsMain_Click();
        ArrangeWorkspace();
        view->DrawRulers();
    }
}

void MainWindow::mnuFileClose_Click()
{
    docs.CloseCurrent(CloseHooks());
}

void MainWindow::mnuFileCloseAll_Click()
{
    docs.CloseAll(CloseHooks());
}

void MainWindow::CloseCurrentTab()
{
    if (docs.IsEmpty())
        return;
    docs.RemoveCurrent();
    CloseHooks().afterRemove();
    if (!docs.IsEmpty())
        tsMain_Click();
}

void MainWindow::ShowNoDocument()
{
    view->ShowNoDocument();
    updateWindowTitle();
    tsMain->hide();
    UpdateStatusSize();
}

void MainWindow::updateWindowTitle()
{
    const Document* d = docs.Current();
    setWindowTitle(d ? QStringLiteral("Mosarq - ") + d->name : QStringLiteral("Mosarq"));
}

void MainWindow::ShowTabMenu(const QPoint& pos)
{
    // Select the tab under the pointer, then offer the File menu's document
    // commands only.
    int index = tsMain->tabAt(pos);
    if (index < 0)
        index = 0;
    if (index < docs.Count() && index != docs.CurrentIndex())
        tsMain->setCurrentIndex(index);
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
    mnuFile->exec(tsMain->mapToGlobal(pos));
    for (QAction* a : hidden)
        a->setVisible(true);
}

void MainWindow::StorePlacement()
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

bool MainWindow::QueryUnload()
{
    ClosePrintPreview();
    docs.CloseAll(CloseHooks());
    const bool cancelled = docs.CloseCancelled();
    docs.ClearCloseCancelled();
    StorePlacement(); // also when the closing was cancelled
    return !cancelled;
}

void MainWindow::SaveStateAndUnloadAll()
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

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (!QueryUnload()) {
        e->ignore();
        return;
    }
    hide();
    SaveStateAndUnloadAll();
    e->accept();
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (!isMinimized() && isVisible() && !printPreviewShowing)
        ArrangeWorkspace();
    StorePlacement();
}

void MainWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    StorePlacement();
}

void MainWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && docs.IsEmpty())
        ShowNoDocument();
}

void MainWindow::keyPressEvent(QKeyEvent* e)
{
    // A key nobody in the window took. The preview's keys work wherever the
    // focus is; called directly, since a key sent back down would climb up
    // to this window again. "+" and "-" zoom through the view's own filter.
    if (printPreviewShowing && preview && preview->HandleKey(e))
        return;
    QMainWindow::keyPressEvent(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The picture area gets its real size only once the window is laid out.
    if (watched == pictureArea && event->type() == QEvent::Resize && !printPreviewShowing) {
        const bool handled = QMainWindow::eventFilter(watched, event);
        QMetaObject::invokeMethod(this, [this] { ArrangeWorkspace(); }, Qt::QueuedConnection);
        return handled;
    }
    // Files dropped on the picture area open like files dropped on the window.
    if (watched == pictureArea && event->type() == QEvent::DragEnter) {
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        return true;
    }
    if (watched == pictureArea && event->type() == QEvent::Drop) {
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e)
{
    if (OpenDropped(e->mimeData()))
        e->acceptProposedAction();
}

bool MainWindow::OpenDropped(const QMimeData* data)
{
    // The first file of the drop, listed under its full path.
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    LoadFile(0, urls.first().toLocalFile(), false);
    return true;
}
