#include "app/MainWindow.h"

#include "app/FileAssociation.h"
#include "formats/ImageCodec.h"
#include "formats/OpenFilter.h"
#include "formats/PictureReaderRegistry.h"
#include "core/RecentFiles.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "app/WindowPlacement.h"
#include "airfoil/AirfoilWindow.h"
#include "app/DxfRasterizeDialog.h"
#include "core/FileUtils.h"
#include "edit/PictureEditor.h"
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
#include <QUndoGroup>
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
    : QMainWindow(parent), m_openQueue([this](const QString& path) { loadFile(0, path, false); })
{
    setObjectName(QStringLiteral("MainWindow"));
    setAcceptDrops(true);
    m_printing = new PrintService(this);

    PictureEditor::Host host;
    host.currentSlot = [this] { return m_docs.current() ? m_docs.current()->slot : -1; };
    host.state = [this](int slot) {
        const int i = m_docs.indexOfSlot(slot);
        if (i < 0)
            return PictureState();
        const Document& d = m_docs.at(i);
        return PictureState{d.picture, d.scaleWidth, d.scaleHeight};
    };
    host.apply = [this](int slot, const PictureState& s) { applyEdit(slot, s); };
    host.unit = [this] { return m_view->unit(); };
    host.message = [this](const QString& text) { message(text); };
    m_editor = new PictureEditor(host, this, this);
    connect(m_editor, &PictureEditor::changedMarkChanged, this, [this](int slot, bool changed) {
        const int i = m_docs.indexOfSlot(slot);
        // A picture that never came from a file stays changed until saved.
        if (i >= 0)
            m_docs.at(i).changed = changed || m_docs.at(i).path.isEmpty();
    });

    buildMenus();
    buildWorkspace();
    wireView();
    load(fileToOpen);
}

void MainWindow::openWhenReady(const QString& path)
{
    m_openQueue.add(path);
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::addAction(QMenu* menu, const QString& caption, const QKeySequence& key)
{
    QAction* a = menu->addAction(caption);
    if (!key.isEmpty())
        a->setShortcut(key);
    m_menuActions.insert(caption, a);
    return a;
}

void MainWindow::buildMenus()
{
    m_mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    connect(addAction(m_mnuFile, QStringLiteral("&Open..."), QKeySequence::Open), &QAction::triggered, this,
            [this] { loadFile(0, QString(), false); });
    connect(addAction(m_mnuFile, QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4)), &QAction::triggered,
            this, &MainWindow::mnuFileCloseClick);
    connect(addAction(m_mnuFile, QStringLiteral("Close &All")), &QAction::triggered, this,
            &MainWindow::mnuFileCloseAllClick);
    m_mnuFile->addSeparator();
    connect(addAction(m_mnuFile, QStringLiteral("&Save As..."), QKeySequence::SaveAs), &QAction::triggered, this,
            [this] {
                if (Document* d = m_docs.current())
                    if (saveDocumentAs ? saveDocumentAs(*d) : defaultSaveAs(*d)) {
                        m_editor->documentSaved(d->slot);
                        m_tsMain->setTabText(m_docs.currentIndex(), d->name);
                        m_tsMain->setTabToolTip(m_docs.currentIndex(), d->path);
                        updateWindowTitle();
                    }
            });
    connect(addAction(m_mnuFile, QStringLiteral("Save &Tiles...")), &QAction::triggered, this, &MainWindow::saveTiles);
    m_mnuFile->addSeparator();
    connect(addAction(m_mnuFile, QStringLiteral("Print Set&up...")), &QAction::triggered, this, [this] {
        m_printing->runPrintDialog(false, source(), this);
        m_view->setPrinterName(m_printing->printer().printerName());
    });
    connect(addAction(m_mnuFile, QStringLiteral("Print Pre&view...")), &QAction::triggered, this,
            &MainWindow::showPrintPreview);
    connect(addAction(m_mnuFile, QStringLiteral("&Print..."), QKeySequence::Print), &QAction::triggered, this, [this] {
        m_printing->runPrintDialog(true, source(), this);
        m_view->setPrinterName(m_printing->printer().printerName());
    });
    QAction* crop = addAction(m_mnuFile, QStringLiteral("Print Crop Marks"));
    crop->setObjectName("mnuFilePrintCropMarks");
    crop->setCheckable(true);
    connect(crop, &QAction::toggled, this, [](bool on) { PrintService::setCropMarks(on); });
    QAction* numbers = addAction(m_mnuFile, QStringLiteral("Print Page Numbers"));
    numbers->setObjectName("mnuFilePrintPagenumbers");
    numbers->setCheckable(true);
    connect(numbers, &QAction::toggled, this, [](bool on) { PrintService::setPageNumbers(on); });
    QAction* sepBefore = m_mnuFile->addSeparator();
    sepBefore->setObjectName("mnuFileSepRecent1");
    for (int i = 1; i <= RecentFiles::Count; ++i) {
        QAction* a = m_mnuFile->addAction(QString::number(i) + " ");
        a->setObjectName(QStringLiteral("mnuFile%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { loadFile(i, QString(), false); });
        m_mnuFileRecent.append(a);
    }
    QAction* sepAfter = m_mnuFile->addSeparator();
    sepAfter->setObjectName("mnuFileSepRecent2");
    QAction* exitAction = addAction(m_mnuFile, QStringLiteral("E&xit"), QKeySequence::Quit);
    exitAction->setObjectName("mnuFileExit");
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    // Recent-file captions come from the settings each time the menu opens.
    connect(m_mnuFile, &QMenu::aboutToShow, this, [this] {
        const RecentFiles recent = RecentFiles::load();
        for (int i = 0; i < m_mnuFileRecent.size(); ++i)
            m_mnuFileRecent[i]->setText(recent.caption(i + 1));
    });

    m_mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    QAction* undo = m_editor->undoGroup()->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_mnuEdit->addAction(undo);
    m_menuActions.insert(QStringLiteral("&Undo"), undo);
    QAction* redo = m_editor->undoGroup()->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m_mnuEdit->addAction(redo);
    m_menuActions.insert(QStringLiteral("&Redo"), redo);
    m_mnuEdit->addSeparator();
    connect(addAction(m_mnuEdit, QStringLiteral("Select &All"), QKeySequence::SelectAll), &QAction::triggered, this,
            [this] { m_view->selectAll(); });
    m_mnuEdit->addSeparator();
    QMenu* format = m_mnuEdit->addMenu(QStringLiteral("&Format"));
    QAction* inches = addAction(format, QStringLiteral("&Inches"));
    inches->setCheckable(true);
    connect(inches, &QAction::triggered, this, [this] { m_view->setUnitFromMenu(Unit::Inch); });
    QAction* mm = addAction(format, QStringLiteral("&Millimetres"));
    mm->setCheckable(true);
    connect(mm, &QAction::triggered, this, [this] { m_view->setUnitFromMenu(Unit::Millimetre); });
    QAction* lock = addAction(m_mnuEdit, QStringLiteral("&Lock Scaling"), QKeySequence(Qt::CTRL | Qt::Key_L));
    lock->setObjectName("mnuEditLock");
    lock->setCheckable(true);
    connect(lock, &QAction::toggled, this, [this](bool on) {
        m_view->setLockScaling(on);
        m_view->scaleTextBox()->setEnabled(!on && m_view->hasPicture());
    });
    addPictureCommands(m_mnuEdit);

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    connect(addAction(viewMenu, QStringLiteral("Zoom &In                    +")), &QAction::triggered, this,
            [this] { m_view->zoomIn(); });
    connect(addAction(viewMenu, QStringLiteral("Zoom &Out                  -")), &QAction::triggered, this,
            [this] { m_view->zoomOut(); });
    connect(addAction(viewMenu, QStringLiteral("Zoom to 100%")), &QAction::triggered, this,
            [this] { m_view->zoom100(); });
    connect(addAction(viewMenu, QStringLiteral("Zoom to Width")), &QAction::triggered, this,
            [this] { m_view->zoomToWidth(); });
    connect(addAction(viewMenu, QStringLiteral("Zoom to Window")), &QAction::triggered, this,
            [this] { m_view->zoomToWindow(); });
    viewMenu->addSeparator();
    QAction* rulers = addAction(viewMenu, QStringLiteral("Show &Rulers"));
    rulers->setObjectName("mnuViewRulers");
    rulers->setCheckable(true);
    connect(rulers, &QAction::toggled, this, [this](bool on) { m_view->setShowRulers(on); });
    QAction* cross = addAction(viewMenu, QStringLiteral("Show Crosshairs"));
    cross->setObjectName("mnuViewCrosshairs");
    cross->setCheckable(true);
    connect(cross, &QAction::toggled, this, [this](bool on) { m_view->setShowCrosshairs(on); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    connect(addAction(tools, QStringLiteral("&Airfoils...")), &QAction::triggered, this,
            &MainWindow::showAirfoilWindow);
}

void MainWindow::addPictureCommands(QMenu* edit)
{
    auto command = [this](QMenu* menu, const QString& caption, auto run, const QKeySequence& key = {}) {
        QAction* a = addAction(menu, caption, key);
        connect(a, &QAction::triggered, this, run);
        m_pictureActions.append(a);
    };
    auto edit_ = [this](PictureEdit (*make)()) { return [this, make] { m_editor->run(make()); }; };
    edit->addSeparator();
    command(edit, QStringLiteral("&Invert"), edit_(&PictureEdit::invert));
    QMenu* mode = edit->addMenu(QStringLiteral("&Mode"));
    m_pictureActions.append(mode->menuAction());
    command(mode, QStringLiteral("&Greyscale"), edit_(&PictureEdit::greyscale));
    command(mode, QStringLiteral("&Monochrome"), edit_(&PictureEdit::monochrome));
    command(edit, QStringLiteral("&Brightness/Contrast..."), [this] { m_editor->brightnessContrast(); });
    edit->addSeparator();
    command(edit, QStringLiteral("Rotate &90° CW"), edit_(&PictureEdit::rotateClockwise));
    command(edit, QStringLiteral("Rotate 9&0° CCW"), edit_(&PictureEdit::rotateCounterClockwise));
    command(edit, QStringLiteral("Rotate 1&80°"), edit_(&PictureEdit::rotate180));
    command(edit, QStringLiteral("Rotate &Arbitrary..."), [this] { m_editor->rotateArbitrary(); });
    command(edit, QStringLiteral("Flip &Horizontal"), edit_(&PictureEdit::flipHorizontal));
    command(edit, QStringLiteral("Flip &Vertical"), edit_(&PictureEdit::flipVertical));
    edit->addSeparator();
    command(edit, QStringLiteral("Image &Resolution..."), [this] { m_editor->imageResolution(); },
            QKeySequence(Qt::CTRL | Qt::Key_I));
    command(edit, QStringLiteral("Re&scale..."), [this] { m_editor->rescale(); }, QKeySequence(Qt::CTRL | Qt::Key_R));

    // A long edit shows its progress in the status bar; the commands wait.
    connect(m_editor, &PictureEditor::busyChanged, this, [this](bool busy) {
        m_prbStat->setRange(0, 100);
        m_prbStat->setValue(0);
        m_prbStat->setVisible(busy);
        syncPictureCommands();
    });
    connect(m_editor, &PictureEditor::progressChanged, this, [this](int percent) { m_prbStat->setValue(percent); });
}

void MainWindow::syncPictureCommands()
{
    const bool on = m_view->hasPicture() && !m_editor->isBusy();
    for (QAction* a : std::as_const(m_pictureActions))
        a->setEnabled(on);
}

void MainWindow::applyEdit(int slot, const PictureState& state)
{
    const int i = m_docs.indexOfSlot(slot);
    if (i < 0)
        return;
    Document& d = m_docs.at(i);
    d.picture = state.picture;
    if (i == m_docs.currentIndex()) {
        // The picture's change reaction resets the physical size: the
        // edit's size goes in after it.
        m_view->setPicture(state.picture);
        m_view->setPhysicalSize(state.width, state.height);
        m_view->setZoomRange();
        m_view->zoomChangeReaction();
        // The scale box shows the width, as after opening a file.
        m_view->fullWidthMeasurement();
        updateStatusSize();
    }
    d.scaleWidth = state.width;
    d.scaleHeight = state.height;
}

void MainWindow::buildWorkspace()
{
    m_stack = new QStackedWidget(this);
    m_pictureArea = new QWidget(m_stack);
    m_pictureArea->setObjectName("pictureArea");
    m_pictureArea->setAcceptDrops(true);
    m_pictureArea->installEventFilter(this);
    m_stack->addWidget(m_pictureArea);
    setCentralWidget(m_stack);

    m_view = new ViewController(m_pictureArea, this);
    QToolBar* bar = m_view->buildToolbar(this);
    addToolBar(Qt::TopToolBarArea, bar);
    m_view->styleToolbars(menuBar());

    m_tsMain = new QTabBar(m_pictureArea);
    m_tsMain->setObjectName("tsMain");
    m_tsMain->setShape(QTabBar::RoundedSouth);
    m_tsMain->setExpanding(false);
    m_tsMain->setDrawBase(false);
    m_tsMain->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setTabStrip(m_tsMain);
    connect(m_tsMain, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_docs.count() && index != m_docs.currentIndex()) {
            m_docs.select(index);
            tsMainClick();
        }
    });
    connect(m_tsMain, &QWidget::customContextMenuRequested, this, &MainWindow::showTabMenu);

    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_view->statusStrip(), 1);
    m_prbStat = new QProgressBar(this);
    m_prbStat->setObjectName("prbStat");
    m_prbStat->setMaximumWidth(200);
    m_prbStat->hide();
    statusBar()->addPermanentWidget(m_prbStat);
}

void MainWindow::wireView()
{
    // The scale box usually has the focus; its own text undo must not take
    // Ctrl+Z from the picture (and change the scale behind the user's back).
    m_view->scaleTextBox()->installEventFilter(this);
    connect(m_view, &ViewController::commandTriggered, this, &MainWindow::runCommand);
    connect(m_view, &ViewController::closeRequested, this, &MainWindow::mnuFileCloseClick);
    connect(m_view, &ViewController::commandStateChanged, this, &MainWindow::syncMenusFromCommands);
    connect(m_view, &ViewController::editMenuRequested, this, [this](const QPoint& pos) { m_mnuEdit->exec(pos); });
    connect(m_view, &ViewController::zoomChanged, this, [this](int percent) {
        if (Document* d = m_docs.current())
            d->zoomText = QString::number(percent);
    });
    connect(m_view, &ViewController::scaleChanged, this, [this](float w, float h, Unit) {
        if (Document* d = m_docs.current()) {
            d->scaleWidth = w;
            d->scaleHeight = h;
        }
    });
    connect(m_view, &ViewController::unitChanged, this, [this](Unit unit) {
        action(QStringLiteral("&Inches"))->setChecked(unit == Unit::Inch);
        action(QStringLiteral("&Millimetres"))->setChecked(unit == Unit::Millimetre);
    });
}

void MainWindow::syncMenusFromCommands()
{
    const CommandTable::State& state = m_view->commandState();
    for (auto it = m_menuActions.cbegin(); it != m_menuActions.cend(); ++it) {
        if (CommandTable::documentMenuItems().contains(it.key()))
            it.value()->setEnabled(state.isEnabled(it.key()));
    }
    if (m_view->hasPicture())
        m_view->setPrinterName(m_printing->printer().printerName());
    syncPictureCommands();
}

void MainWindow::runCommand(const QString& key)
{
    if (key == QLatin1String("Open"))
        loadFile(0, QString(), false);
    else if (key == QLatin1String("Save"))
        action(QStringLiteral("&Save As..."))->trigger();
    else if (key == QLatin1String("Print")) {
        if (m_view->hasPicture())
            m_printing->printAll(source(), this);
    } else if (key == QLatin1String("PrintPreview"))
        showPrintPreview();
    else if (key == QLatin1String("Airfoil"))
        showAirfoilWindow();
    else if (key == QLatin1String("Rescale"))
        m_editor->rescale();
}

void MainWindow::load(const QString& fileToOpen)
{
    // Each step ignores its own failure; the next one still runs.
    QFile::remove(FileUtils::tempFolder() + "mqTempUndo.bmp");
    // Registering the plan file type touches the disk: after the window shows.
    QTimer::singleShot(1000, this, [] { FileAssociation::registerPlanFileType(QCoreApplication::applicationFilePath()); });

    restorePlacement();
    const int state = Settings::readInt(S, "WindowState", 0);
    if (state == 1)
        setWindowState(Qt::WindowMinimized);
    else if (state == 2)
        setWindowState(Qt::WindowMaximized);

    action(QStringLiteral("&Lock Scaling"))->setChecked(Settings::readBool(S, "Lock", false));
    m_view->setUnit(Units::fromSymbol(Settings::read(S, "UnitOfMeasure", "in")));
    Settings::write(S, "UnitOfMeasure", Units::symbol(m_view->unit()));
    action(QStringLiteral("&Inches"))->setChecked(m_view->unit() == Unit::Inch);
    action(QStringLiteral("&Millimetres"))->setChecked(m_view->unit() == Unit::Millimetre);

    showNoDocument();

    action(QStringLiteral("Print Crop Marks"))->setChecked(PrintService::cropMarks());
    action(QStringLiteral("Print Page Numbers"))->setChecked(PrintService::pageNumbers());
    action(QStringLiteral("Show Crosshairs"))->setChecked(Settings::readBool(S, "Crosshairs", false));
    action(QStringLiteral("Show &Rulers"))->setChecked(Settings::readBool(S, "Rulers", true));
    m_view->setShowRulers(action(QStringLiteral("Show &Rulers"))->isChecked());

    while (m_tsMain->count() > 0)
        m_tsMain->removeTab(0);

    // Opened once the window is shown, so the picture area has its size
    // when the zoom range is set; files handed over while starting wait.
    if (!fileToOpen.isEmpty())
        m_openQueue.add(fileToOpen);
    QTimer::singleShot(0, this, [this] { m_openQueue.setReady(); });
}

void MainWindow::restorePlacement()
{
    const QString keys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
    for (const QString& key : keys) {
        if (Settings::read(S, key).isEmpty()) {
            // First start: a window for working in, not a corner of the screen.
            setGeometry(WindowPlacement::firstStart(screen()->availableGeometry()));
            return;
        }
    }
    const double tppX = Units::screenTwipsPerPixelX();
    const double left = Settings::readNumber(S, "MainLeft", 1000);
    const double top = Settings::readNumber(S, "MainTop", 1000);
    const double width = Settings::readNumber(S, "MainWidth", 640 * tppX);
    const double height = Settings::readNumber(S, "MainHeight", 480 * tppX);
    setGeometry(qRound(left / tppX), qRound(top / tppX), qRound(width / tppX), qRound(height / tppX));
}

void MainWindow::showAirfoilWindow()
{
    if (!m_airfoil)
        m_airfoil = new AirfoilWindow(this);
    m_airfoil->setWindowFlag(Qt::Window, true);
    m_airfoil->show();
    m_airfoil->raise();
}

bool MainWindow::fileExists(const QString& path) const
{
    return FileUtils::fileExists(path);
}

void MainWindow::message(const QString& text)
{
    const QString title = QStringLiteral("Mosarq");
    if (showMessage) {
        showMessage(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::dxfProgress(const QString& path, qint64 total, qint64 done)
{
    if (done == 0) {
        statusBar()->showMessage(QStringLiteral("Reading '") + path + QStringLiteral("'..."));
        QCoreApplication::processEvents();
        m_prbStat->setRange(0, static_cast<int>(std::min<qint64>(total, INT_MAX)));
        m_prbStat->show();
    }
    m_prbStat->setValue(static_cast<int>(std::min<qint64>(done, INT_MAX)));
    if (done >= total) {
        m_prbStat->hide();
        statusBar()->clearMessage();
    }
}

void MainWindow::loadFile(int recentNumber, QString fileName, bool noAdd)
{
    // A file handed over or dropped while the preview shows opens in the
    // ordinary view.
    closePrintPreview();
    // With Lock Scaling the new picture takes the zoom and width of this one.
    const ViewController::OpenSnapshot snapshot = m_view->takeOpenSnapshot();

    RecentFiles recent = RecentFiles::load();
    QString path, title;
    if (recentNumber == 0) {
        if (!fileName.isEmpty()) {
            path = title = fileName;
        } else {
            QFileDialog dialog(this, QStringLiteral("Open"));
            dialog.setFileMode(QFileDialog::ExistingFile);
            // Start where the newest recent file lies.
            const QString lastFolder = FileUtils::folderOfPath(recent.at(1).path);
            if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
                dialog.setDirectory(lastFolder);
            const QStringList filters = OpenFilter::nameFilters();
            dialog.setNameFilters(filters);
            const int number = OpenFilter::readFileFilter();
            if (number >= 1 && number <= filters.size())
                dialog.selectNameFilter(filters.at(number - 1));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return;
            path = dialog.selectedFiles().first();
            title = FileUtils::fileTitle(path);
            OpenFilter::writeFileFilter(OpenFilter::numberOf(dialog.selectedNameFilter()));
        }
    } else {
        const RecentFiles::Entry e = recent.pick(recentNumber);
        if (e.path.isEmpty())
            return;
        recent.save();
        path = e.path;
        title = e.title;
    }

    loadFileRecord(path);

    const PictureReaderRegistry& readers = PictureReaderRegistry::standard();
    ReadOptions options;
    const PictureFileReader* reader = readers.readerFor(path);
    if (reader && reader->needsRasterWidth()) {
        const Dxf::RasterizeResult r = DxfRasterizeDialog::ask(this);
        if (r.cancelled)
            return;
        options.dxfWidth = r.width();
        options.greyscale = r.greyscale;
        options.progress = [this, path](qint64 total, qint64 done) { dxfProgress(path, total, done); };
    }

    ReadResult result;
    {
        BusyCursor busy;
        result = readers.read(path, options);
    }
    m_prbStat->hide();

    const bool addToRecent = recentNumber == 0 && !noAdd;
    switch (result.kind) {
    case ReadResult::Pdf:
        if (openExternally)
            openExternally(path);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        m_lastPdf = path;
        if (addToRecent && recent.add(path, title))
            recent.save();
        return;
    case ReadResult::Airfoil:
        if (addToRecent && recent.add(path, title))
            recent.save();
        showAirfoilWindow();
        return;
    case ReadResult::Unsupported:
    case ReadResult::Error:
        // Nothing half-made: no document, the list as it was.
        message(result.errorMessage);
        return;
    case ReadResult::Picture:
        break;
    }

    if (addToRecent) {
        recent.add(path, title);
        recent.save();
    }

    m_view->setPicture(result.image);
    m_view->setZoomRange();
    m_view->setTool(ViewController::Tool::Hand);
    QString name = FileUtils::fileTitle(title);
    if (name == QLatin1String("scantmp.bmp")) {
        QString untitled;
        loadTab(untitled, QString());
    } else {
        loadTab(name, path);
    }
    m_view->finishOpen(snapshot);
    updateStatusSize();
    m_view->applyZoom();
}

bool MainWindow::loadFileRecord(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

void MainWindow::saveFileRecord(const Document& doc)
{
    Q_UNUSED(doc);
}

const QImage& MainWindow::workingPicture() const
{
    return m_view->picture();
}

void MainWindow::setWorkingPicture(const QImage& picture)
{
    m_view->setPicture(picture);
}

float MainWindow::scaleWidth() const
{
    return m_view->physicalWidth();
}

float MainWindow::scaleHeight() const
{
    return m_view->physicalHeight();
}

Unit MainWindow::unit() const
{
    return m_view->unit();
}

void MainWindow::setPhysicalSize(float width, float height)
{
    m_view->setPhysicalSize(width, height);
    if (Document* d = m_docs.current()) {
        d->scaleWidth = width;
        d->scaleHeight = height;
    }
    updateStatusSize();
}

TileSource MainWindow::source() const
{
    TileSource s;
    s.picture = m_view->picture();
    s.scaleWidth = m_view->physicalWidth();
    s.scaleHeight = m_view->physicalHeight();
    s.unit = m_view->unit();
    s.title = m_docs.current() ? m_docs.current()->name : QString();
    return s;
}

void MainWindow::loadTab(QString& name, const QString& path)
{
    const int index = m_docs.add(name, path, m_view->picture());
    Document& d = m_docs.at(index);
    m_editor->documentAdded(d.slot, true);
    d.scaleWidth = m_view->physicalWidth();
    d.scaleHeight = m_view->physicalHeight();
    m_selectionGuard = true;
    {
        const QSignalBlocker block(m_tsMain);
        const int tab = m_tsMain->addTab(d.name);
        m_tsMain->setTabData(tab, d.slot);
        m_tsMain->setTabToolTip(tab, d.path);
        m_tsMain->setCurrentIndex(tab);
    }
    tsMainClick();
    m_tsMain->show();
    arrangeWorkspace();
    emit documentsChanged();
}

void MainWindow::tsMainClick()
{
    Document* d = m_docs.current();
    if (!d)
        return;
    if (!m_selectionGuard) {
        m_view->setPicture(d->picture);
        m_view->setPhysicalSize(d->scaleWidth, d->scaleHeight);
        bool ok = false;
        const int zoom = d->zoomText.toInt(&ok);
        if (ok)
            m_view->setZoomValue(zoom);
        loadFileRecord(d->path);
        m_view->setUnit(m_view->unit());
    }
    m_selectionGuard = false;
    m_editor->documentSelected(d->slot);
    updateWindowTitle();
    updateStatusSize();
    m_view->clearZoomButtons();
    m_view->zoomChangeReaction();
}

QString MainWindow::statusTextValue() const
{
    return m_view->statusText();
}

void MainWindow::updateStatusSize()
{
    m_view->updateStatusSize();
}

void MainWindow::arrangeWorkspace()
{
    QVector<double> widths;
    const double tpp = Units::screenTwipsPerPixelX();
    for (int i = 0; i < m_tsMain->count(); ++i)
        widths.append(m_tsMain->tabRect(i).width() * tpp);
    m_tsMain->setVisible(m_tsMain->count() > 0);
    m_view->arrangeWorkspace(widths);
}

DocumentList::CloseHooks MainWindow::closeHooks()
{
    DocumentList::CloseHooks h;
    h.saveRecord = [this](const Document& d) { saveFileRecord(d); };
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
    h.saveAs = [this](Document& d) { return saveDocumentAs ? saveDocumentAs(d) : defaultSaveAs(d); };
    h.afterRemove = [this] {
        // Keep the tab strip in step with the list.
        const QSignalBlocker block(m_tsMain);
        for (int i = m_tsMain->count() - 1; i >= 0; --i)
            if (m_docs.indexOfSlot(m_tsMain->tabData(i).toInt()) < 0)
                m_tsMain->removeTab(i);
        for (int slot : m_editor->documents())
            if (m_docs.indexOfSlot(slot) < 0)
                m_editor->documentRemoved(slot);
        if (m_docs.isEmpty())
            showNoDocument();
        else
            m_tsMain->setCurrentIndex(m_docs.currentIndex());
        emit documentsChanged();
    };
    h.reselect = [this] {
        tsMainClick();
        arrangeWorkspace();
    };
    return h;
}

bool MainWindow::defaultSaveAs(Document& doc)
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), doc.path);
    if (path.isEmpty())
        return false;
    QString error;
    if (!ImageCodec::saveByExtension(doc.picture, path, &error)) {
        message(QStringLiteral("The picture could not be saved.\n") + error);
        return false;
    }
    doc.path = path;
    doc.name = FileUtils::fileTitle(path);
    doc.changed = false;
    return true;
}

void MainWindow::saveTiles()
{
    if (!m_view->hasPicture())
        return;
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save Tiles"), QString(),
                                                      QStringLiteral("Bitmaps (*.bmp);;PNG (*.png);;TIFF (*.tif)"));
    if (name.isEmpty())
        return;
    const TileResult r = m_printing->saveTiles(source(), name, 0, 0, this);
    if (!r.error.isEmpty())
        message(r.error);
}

void MainWindow::showPrintPreview()
{
    if (!m_view->hasPicture() || m_printPreviewShowing)
        return;
    if (!m_preview) {
        m_preview = new PrintPreviewPane(m_printing, [this] { return source(); }, m_stack);
        m_stack->addWidget(m_preview);
        connect(m_preview, &PrintPreviewPane::closed, this, &MainWindow::closePrintPreview);
    }
    m_printPreviewShowing = true;
    m_view->setPreviewShowing(true);
    // The preview is a mode of its own: no menus, main toolbar or tabs.
    menuBar()->hide();
    if (QToolBar* bar = m_view->toolbar())
        bar->hide();
    m_tsMain->hide();
    m_stack->setCurrentWidget(m_preview);
    m_preview->open();
}

void MainWindow::closePrintPreview()
{
    if (!m_printPreviewShowing)
        return;
    m_printPreviewShowing = false;
    m_view->setPreviewShowing(false);
    m_stack->setCurrentWidget(m_pictureArea);
    menuBar()->show();
    if (QToolBar* bar = m_view->toolbar())
        bar->show();
    // Back to the physical size, the zoomed view and the rulers.
    if (!m_docs.isEmpty()) {
        m_tsMain->show();
        tsMainClick();
        arrangeWorkspace();
        m_view->drawRulers();
    }
}

void MainWindow::mnuFileCloseClick()
{
    m_docs.closeCurrent(closeHooks());
}

void MainWindow::mnuFileCloseAllClick()
{
    m_docs.closeAll(closeHooks());
}

void MainWindow::closeCurrentTab()
{
    if (m_docs.isEmpty())
        return;
    m_docs.removeCurrent();
    closeHooks().afterRemove();
    if (!m_docs.isEmpty())
        tsMainClick();
}

void MainWindow::showNoDocument()
{
    m_editor->documentSelected(-1);
    m_view->showNoDocument();
    updateWindowTitle();
    m_tsMain->hide();
    updateStatusSize();
}

void MainWindow::updateWindowTitle()
{
    const Document* d = m_docs.current();
    setWindowTitle(d ? QStringLiteral("Mosarq - ") + d->name : QStringLiteral("Mosarq"));
}

void MainWindow::showTabMenu(const QPoint& pos)
{
    // Select the tab under the pointer, then offer the File menu's document
    // commands only.
    int index = m_tsMain->tabAt(pos);
    if (index < 0)
        index = 0;
    if (index < m_docs.count() && index != m_docs.currentIndex())
        m_tsMain->setCurrentIndex(index);
    QList<QAction*> hidden;
    for (QAction* a : m_mnuFile->actions()) {
        const QString n = a->objectName();
        if (a == action(QStringLiteral("&Open...")) || m_mnuFileRecent.contains(a) || n == "mnuFileExit" ||
            n == "mnuFileSepRecent1" || n == "mnuFileSepRecent2") {
            if (a->isVisible()) {
                a->setVisible(false);
                hidden.append(a);
            }
        }
    }
    m_mnuFile->exec(m_tsMain->mapToGlobal(pos));
    for (QAction* a : hidden)
        a->setVisible(true);
}

void MainWindow::storePlacement()
{
    if (!isVisible() || isMinimized() || isMaximized() || isFullScreen())
        return;
    const double tpp = Units::screenTwipsPerPixelX();
    const QRect g = geometry();
    Settings::writeNumber(S, "MainLeft", g.x() * tpp);
    Settings::writeNumber(S, "MainTop", g.y() * tpp);
    Settings::writeNumber(S, "MainWidth", g.width() * tpp);
    Settings::writeNumber(S, "MainHeight", g.height() * tpp);
}

bool MainWindow::queryUnload()
{
    closePrintPreview();
    m_docs.closeAll(closeHooks());
    const bool cancelled = m_docs.closeCancelled();
    m_docs.clearCloseCancelled();
    storePlacement(); // also when the closing was cancelled
    return !cancelled;
}

void MainWindow::saveStateAndUnloadAll()
{
    int state = 0;
    if (isMinimized())
        state = 1;
    else if (isMaximized())
        state = 2;
    Settings::writeNumber(S, "WindowState", state);
    if (m_airfoil)
        m_airfoil->close();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (!queryUnload()) {
        e->ignore();
        return;
    }
    hide();
    saveStateAndUnloadAll();
    e->accept();
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (!isMinimized() && isVisible() && !m_printPreviewShowing)
        arrangeWorkspace();
    storePlacement();
}

void MainWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    storePlacement();
}

void MainWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_docs.isEmpty())
        showNoDocument();
}

void MainWindow::keyPressEvent(QKeyEvent* e)
{
    // A key nobody in the window took. The preview's keys work wherever the
    // focus is; called directly, since a key sent back down would climb up
    // to this window again. "+" and "-" zoom through the view's own filter.
    if (m_printPreviewShowing && m_preview && m_preview->handleKey(e))
        return;
    QMainWindow::keyPressEvent(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && m_view && watched == m_view->scaleTextBox()) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        if (keys == action(QStringLiteral("&Undo"))->shortcut() || keys == action(QStringLiteral("&Redo"))->shortcut())
            return true; // not overridden: the window's Undo and Redo run
    }
    // The picture area gets its real size only once the window is laid out.
    if (watched == m_pictureArea && event->type() == QEvent::Resize && !m_printPreviewShowing) {
        const bool handled = QMainWindow::eventFilter(watched, event);
        QMetaObject::invokeMethod(this, [this] { arrangeWorkspace(); }, Qt::QueuedConnection);
        return handled;
    }
    // Files dropped on the picture area open like files dropped on the window.
    if (watched == m_pictureArea && event->type() == QEvent::DragEnter) {
        dragEnterEvent(static_cast<QDragEnterEvent*>(event));
        return true;
    }
    if (watched == m_pictureArea && event->type() == QEvent::Drop) {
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
    if (openDropped(e->mimeData()))
        e->acceptProposedAction();
}

bool MainWindow::openDropped(const QMimeData* data)
{
    // The first file of the drop, listed under its full path.
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    loadFile(0, urls.first().toLocalFile(), false);
    return true;
}
