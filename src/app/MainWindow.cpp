/*
 * Builds the main window and wires its parts together. The view controller owns the picture area,
 * toolbar and scale; the document controller keeps the document list and tabs; the file opener
 * opens files; the picture editor runs edits with one undo history per document. The constructor's
 * order matters: the view comes first because the document controller, opener and menus are made
 * from it, and the signals are connected only once every part exists. Commands reach the parts
 * through the view's QAction objects, and edit results come back through applyEdit. The print
 * preview is a second page of the central stack that hides the menus, toolbar and tabs while it
 * shows.
 */
#include "app/MainWindow.h"

#include "acquire/AcquireCommands.h"
#include "airfoil/AirfoilWindow.h"
#include "app/DocumentController.h"
#include "app/FileAssociation.h"
#include "app/FileOpener.h"
#include "app/HelpLocator.h"
#include "app/HelpMenu.h"
#include "app/MainMenus.h"
#include "app/WindowState.h"
#include "core/FileUtils.h"
#include "edit/PictureEditor.h"
#include "output/PrintPreviewPane.h"
#include "output/PrintService.h"
#include "output/TileRenderer.h"
#include "records/NotesEditor.h"
#include "records/RecentFilesWindow.h"
#include "view/widgets/CommandActions.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/ScaleBox.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ViewController.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

MainWindow::MainWindow(const QString& fileToOpen, QWidget* parent)
    : QMainWindow(parent), m_openQueue([this](const QString& path) { m_opener->openFile(path); })
{
    setObjectName(QStringLiteral("MainWindow"));
    setAcceptDrops(true);
    m_printing = new PrintService(this);
    // Must run before the document controller and opener are made, since both take *m_view.
    buildWorkspace();
    m_documents = new DocumentController(*m_view, m_records, this, this);
    m_opener = new FileOpener(*m_view, *m_documents, m_records, this, m_progressBar, statusBar(), this);
    m_menus = new MainMenus(menuBar(), m_view->actions(), this);
    m_help = new HelpMenu(menuBar()->addMenu(QStringLiteral("&Help")), this);
    statusBar()->addPermanentWidget(m_help->createUpdatePanel(this));
    // Needs m_documents, m_opener and m_menus, so it comes after all of them are made.
    connectParts();
    connectCommands();
    connectPictureEdits();
    // Runs last, so the signals it causes (showNoDocument, the first open) reach connected slots.
    start(fileToOpen);
}

MainWindow::~MainWindow()
{
    // A running edit finishes into documents and a view that still exist.
    delete m_editor;
}

void MainWindow::openWhenReady(const QString& path)
{
    // Before start-up is done the path is only held. Afterwards it opens at once, or after the
    // current open if one is running.
    m_openQueue.add(path);
}

QTabBar* MainWindow::documentTabs() const
{
    return m_documents->tabBar();
}

QAction* MainWindow::action(Command command) const
{
    return m_view->action(command);
}

void MainWindow::buildWorkspace()
{
    // The stack's first page is the picture area. The print preview is added as a second page on
    // first use.
    m_stack = new QStackedWidget(this);
    m_pictureArea = new QWidget(m_stack);
    m_pictureArea->setObjectName(QStringLiteral("pictureArea"));
    m_pictureArea->setAcceptDrops(true);
    // The filter handles the area's resizes, drags and drops in eventFilter.
    m_pictureArea->installEventFilter(this);
    m_stack->addWidget(m_pictureArea);
    setCentralWidget(m_stack);

    m_view = new ViewController(m_pictureArea, this);
    addToolBar(Qt::TopToolBarArea, m_view->buildToolbar(this));

    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_view->statusStrip(), 1);
    // Hidden until an edit reports it is busy. The opener also gets it for its own progress.
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setMaximumWidth(200);
    m_progressBar->hide();
    statusBar()->addPermanentWidget(m_progressBar);
}

void MainWindow::connectParts()
{
    connect(m_view, &ViewController::closeRequested, m_documents, &DocumentController::closeDocument);
    connect(m_view, &ViewController::editMenuRequested, this, [this](const QPoint& pos) { m_menus->editMenu()->exec(pos); });
    connect(m_documents, &DocumentController::currentDocumentChanged, this, &MainWindow::updateWindowTitle);
    connect(m_documents, &DocumentController::messageRequested, this, &MainWindow::message);
    connect(m_documents, &DocumentController::tabMenuRequested, m_menus, &MainMenus::execDocumentMenu);
    // Opening a file first leaves the print preview, so the new document shows in the picture
    // area.
    connect(m_opener, &FileOpener::aboutToOpen, this, &MainWindow::closePrintPreview);
    connect(m_opener, &FileOpener::airfoilFileOpened, this, &MainWindow::showAirfoilWindow);
    connect(m_opener, &FileOpener::messageRequested, this, &MainWindow::message);
    // The number of the chosen recent-file entry in the File menu goes to the opener as it stands.
    connect(m_menus, &MainMenus::recentFileChosen, m_opener, &FileOpener::openRecentFile);
}

void MainWindow::connectCommands()
{
    // Connects a command's triggered signal with this window as context, so the connection ends
    // with the window.
    auto on = [this](Command c, auto slot) { connect(action(c), &QAction::triggered, this, slot); };
    on(Command::Open, [this] { m_opener->showOpenDialog(); });
    on(Command::Save, [this] { m_documents->saveCurrentDocumentAs(); });
    on(Command::SaveAs, [this] { m_documents->saveCurrentDocumentAs(); });
    on(Command::SaveTiles, [this] { saveTiles(); });
    on(Command::Close, [this] { m_documents->closeDocument(); });
    on(Command::CloseAll, [this] { m_documents->closeAllDocuments(); });
    // PrintNow prints without a dialog; Print and PrintSetup share one dialog runner, told by its
    // flag whether to print.
    on(Command::PrintNow, [this] { printAllPages(); });
    on(Command::Print, [this] { runPrintDialog(true); });
    on(Command::PrintSetup, [this] { runPrintDialog(false); });
    on(Command::PrintPreview, [this] { showPrintPreview(); });
    on(Command::Airfoils, [this] { showAirfoilWindow(); });
    on(Command::InsertPdfPage, [this] { m_opener->insertPdfPage(); });
    on(Command::OpenPdfInViewer, [this] { m_opener->openPdfInViewer(); });
    on(Command::Scan, [this] { m_opener->scan(); });
    on(Command::SelectSource, [this] { AcquireCommands::selectSource(this); });
    on(Command::Notes, [this] { showNotesEditor(); });
    on(Command::RecentFiles, [this] { showRecentFiles(); });
    on(Command::Exit, [this] { close(); });
    // The checked state set in start() emits toggled too, which writes the same stored value back.
    connect(action(Command::PrintCropMarks), &QAction::toggled, this, [](bool on) { PrintService::setCropMarks(on); });
    connect(action(Command::PrintPageNumbers), &QAction::toggled, this,
            [](bool on) { PrintService::setPageNumbers(on); });
}

void MainWindow::connectPictureEdits()
{
    PictureEditor::Host host;
    // -1 stands for "no document selected", here and in documentSelected below.
    host.currentSlot = [this] { return m_documents->current() ? m_documents->current()->slot : -1; };
    // A slot missing from the list gives a default-constructed PictureState.
    host.state = [this](int slot) {
        const DocumentList& list = m_documents->list();
        const int i = list.indexOfSlot(slot);
        if (i < 0)
            return PictureState();
        const Document& d = list.at(i);
        return PictureState{d.picture, d.scaleWidth, d.scaleHeight};
    };
    host.apply = [this](int slot, const PictureState& state) { applyEdit(slot, state); };
    host.unit = [this] { return m_view->scale().unit(); };
    host.message = [this](const QString& text) { message(text); };
    m_editor = new PictureEditor(host, this, this);

    // Each document has its own history; Undo and Redo follow the selected one.
    connect(m_documents, &DocumentController::documentsChanged, this, [this] {
        // The editor is told of every listed slot on each change, not only new ones; then each
        // slot it holds that is no longer listed is removed.
        const DocumentList& list = m_documents->list();
        for (int i = 0; i < list.count(); ++i)
            m_editor->documentAdded(list.at(i).slot, true);
        for (int slot : m_editor->documents())
            if (list.indexOfSlot(slot) < 0)
                m_editor->documentRemoved(slot);
    });
    connect(m_documents, &DocumentController::currentDocumentChanged, this, [this] {
        m_editor->documentSelected(m_documents->current() ? m_documents->current()->slot : -1);
    });
    connect(m_documents, &DocumentController::documentSaved, m_editor, &PictureEditor::documentSaved);
    // The editor reports whether a slot's picture differs from its saved state; this sets the
    // document's changed flag from that.
    connect(m_editor, &PictureEditor::changedMarkChanged, this, [this](int slot, bool changed) {
        DocumentList& list = m_documents->list();
        const int i = list.indexOfSlot(slot);
        // A picture that never came from a file stays changed until saved.
        if (i >= 0)
            list.at(i).changed = changed || list.at(i).path.isEmpty();
    });

    QUndoGroup* group = m_editor->undoGroup();
    // With an empty undo text the label is trimmed to "&Undo". With an undo text of "Invert" it
    // reads "&Undo Invert".
    auto showUndoRedo = [this, group] {
        m_view->setUndoRedo(group->canUndo(), group->canRedo());
        action(Command::Undo)->setText((QStringLiteral("&Undo ") + group->undoText()).trimmed());
        action(Command::Redo)->setText((QStringLiteral("&Redo ") + group->redoText()).trimmed());
    };
    connect(group, &QUndoGroup::indexChanged, this, showUndoRedo);
    // Selecting another document changes the active stack without an index change, so both signals
    // refresh.
    connect(group, &QUndoGroup::activeStackChanged, this, showUndoRedo);

    // A long edit shows its progress; the picture commands wait meanwhile.
    connect(m_editor, &PictureEditor::busyChanged, this, [this](bool busy) {
        // Each busy change resets the bar to 0 of 0..100, so a new edit starts from an empty bar.
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(0);
        m_progressBar->setVisible(busy);
        m_view->setEditRunning(busy);
    });
    connect(m_editor, &PictureEditor::progressChanged, m_progressBar, &QProgressBar::setValue);

    auto on = [this](Command c, auto slot) { connect(action(c), &QAction::triggered, this, slot); };
    // Builds a new PictureEdit from the factory on each trigger, so every run gets a fresh edit
    // object.
    auto edit = [this](PictureEdit (*make)()) { return [this, make] { m_editor->run(make()); }; };
    // Undo and Redo act on the group's active stack, the one belonging to the selected document.
    on(Command::Undo, [group] { group->undo(); });
    on(Command::Redo, [group] { group->redo(); });
    on(Command::Invert, edit(&PictureEdit::invert));
    on(Command::Greyscale, edit(&PictureEdit::greyscale));
    on(Command::Monochrome, edit(&PictureEdit::monochrome));
    on(Command::RotateClockwise, edit(&PictureEdit::rotateClockwise));
    on(Command::RotateCounterClockwise, edit(&PictureEdit::rotateCounterClockwise));
    on(Command::Rotate180, edit(&PictureEdit::rotate180));
    on(Command::FlipHorizontal, edit(&PictureEdit::flipHorizontal));
    on(Command::FlipVertical, edit(&PictureEdit::flipVertical));
    // These four edits take the editor's own methods instead of a PictureEdit factory.
    on(Command::BrightnessContrast, [this] { m_editor->brightnessContrast(); });
    on(Command::RotateArbitrary, [this] { m_editor->rotateArbitrary(); });
    on(Command::ImageResolution, [this] { m_editor->imageResolution(); });
    on(Command::Rescale, [this] { m_editor->rescale(); });

    // The scale box usually has the focus; its own text undo must not take
    // Ctrl+Z from the picture (and change the scale behind the user's back).
    m_view->scale().scaleEdit()->installEventFilter(this);
}

void MainWindow::applyEdit(int slot, const PictureState& state)
{
    DocumentList& list = m_documents->list();
    const int i = list.indexOfSlot(slot);
    // The document may have closed while the edit ran; its result is then dropped.
    if (i < 0)
        return;
    Document& d = list.at(i);
    // The document always takes the picture; the view takes it only for the selected document.
    d.picture = state.picture;
    if (i == list.currentIndex()) {
        // The picture's change reaction resets the physical size: the
        // edit's size goes in after it. The scale line and the crop
        // rectangle go with the new zoom range; the box shows the width.
        m_view->setPicture(state.picture);
        m_view->scale().setPhysicalSize(state.width, state.height);
        m_view->pictureView().setZoomRange();
        m_view->pictureView().refreshZoom();
        m_view->scale().fullWidthMeasurement();
        m_view->pictureView().updateStatusText();
    }
    // The scale is stored after the view update, whether or not the document is selected.
    d.scaleWidth = state.width;
    d.scaleHeight = state.height;
}

void MainWindow::start(const QString& fileToOpen)
{
    // Each step ignores its own failure; the next one still runs.
    // Registering the plan file type touches the disk: after the window shows.
    // An installed program has its types from the install.
    if (HelpLocator().isBuildTree())
        QTimer::singleShot(1000, this, [] { FileAssociation::registerPlanFileType(QCoreApplication::applicationFilePath()); });
    // Placement is restored before showNoDocument lays out the empty workspace.
    WindowState::restore(*this);
    m_documents->showNoDocument();
    // Both checked states come from PrintService's stored settings.
    action(Command::PrintCropMarks)->setChecked(PrintService::cropMarks());
    action(Command::PrintPageNumbers)->setChecked(PrintService::pageNumbers());
    m_view->setPrinterName(m_printing->printer().printerName());

    // Opened once the window is shown, so the picture area has its size
    // when the zoom range is set; files handed over while starting wait.
    if (!fileToOpen.isEmpty())
        m_openQueue.add(fileToOpen);
    // Until this timer fires, add only collects paths. setReady then opens them in the order they
    // were added.
    QTimer::singleShot(0, this, [this] { m_openQueue.setReady(); });
}

void MainWindow::updateWindowTitle()
{
    const Document* d = m_documents->current();
    setWindowTitle(d ? QStringLiteral("Mosarq - ") + d->name : QStringLiteral("Mosarq"));
}

void MainWindow::message(const QString& text)
{
    const QString title = QStringLiteral("Mosarq");
    // When a test sets showMessage, no modal box is shown and nothing blocks.
    if (showMessage) {
        showMessage(title, text);
        return;
    }
    // exec runs a nested event loop. Files handed over meanwhile wait in the open queue until the
    // current open returns.
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.exec();
}

// ------------------------------------------------------------------ output

TileSource MainWindow::tileSource() const
{
    // A snapshot of what the view shows now; the title is empty when no document is selected.
    TileSource s;
    s.picture = m_view->picture();
    s.scaleWidth = m_view->scale().physicalWidth();
    s.scaleHeight = m_view->scale().physicalHeight();
    s.unit = m_view->scale().unit();
    s.title = m_documents->current() ? m_documents->current()->name : QString();
    return s;
}

void MainWindow::runPrintDialog(bool print)
{
    m_printing->runPrintDialog(print, tileSource(), this);
    // The dialog may have changed the printer, so the printer name shown by the view is refreshed.
    m_view->setPrinterName(m_printing->printer().printerName());
}

void MainWindow::printAllPages()
{
    if (m_view->hasPicture())
        m_printing->printAll(tileSource(), this);
}

void MainWindow::saveTiles()
{
    if (!m_view->hasPicture())
        return;
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save Tiles"), QString(),
                                                      QStringLiteral("Bitmaps (*.bmp);;PNG (*.png);;TIFF (*.tif)"));
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    const TileResult r = m_printing->saveTiles(tileSource(), name, 0, 0, this);
    // An empty error string means the tiles were written.
    if (!r.error.isEmpty())
        message(r.error);
}

void MainWindow::showPrintPreview()
{
    // Without a picture there is nothing to preview; a second call while it shows does nothing.
    if (!m_view->hasPicture() || m_printPreviewShowing)
        return;
    // The pane is made once and kept in the stack. Its closed signal leads back here through
    // closePrintPreview.
    if (!m_preview) {
        m_preview = new PrintPreviewPane(m_printing, [this] { return tileSource(); }, m_stack);
        m_stack->addWidget(m_preview);
        connect(m_preview, &PrintPreviewPane::closed, this, &MainWindow::closePrintPreview);
    }
    m_printPreviewShowing = true;
    m_view->setPreviewShowing(true);
    // The preview is a mode of its own: no menus, main toolbar or tabs.
    menuBar()->hide();
    if (QToolBar* bar = m_view->toolbar())
        bar->hide();
    documentTabs()->hide();
    m_stack->setCurrentWidget(m_preview);
    m_preview->open();
}

void MainWindow::closePrintPreview()
{
    // The guard lets closeEvent, addPictureDocument and the opener's aboutToOpen call this whether
    // or not the preview shows.
    if (!m_printPreviewShowing)
        return;
    m_printPreviewShowing = false;
    m_view->setPreviewShowing(false);
    m_stack->setCurrentWidget(m_pictureArea);
    menuBar()->show();
    if (QToolBar* bar = m_view->toolbar())
        bar->show();
    // Back to the physical size, the zoomed view and the rulers.
    if (!m_documents->list().isEmpty()) {
        documentTabs()->show();
        m_documents->activateCurrentDocument();
        m_documents->arrangeWorkspace();
        m_view->pictureView().drawRulers();
    }
}

void MainWindow::showAirfoilWindow(const QString& file)
{
    // Created on first use. WA_DeleteOnClose deletes it when closed, the QPointer then reads null,
    // and the next call builds a new one.
    if (!m_airfoil) {
        m_airfoil = new AirfoilWindow(this);
        m_airfoil->setWindowFlag(Qt::Window, true);
        m_airfoil->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_airfoil, &AirfoilWindow::placed, this, [this](const AirfoilPicture& p) {
            // Each section placed in the airfoil window becomes a new document here.
            addPictureDocument(p.picture, p.name, p.width, p.unit);
        });
        connect(m_airfoil, &AirfoilWindow::closed, this, [this] {
            // close() still sends this window its close event, so closeEvent stores the state and
            // prunes the records before quit.
            if (!isVisible()) {
                close();
                QCoreApplication::quit();
            }
        });
    }
    // The chord is typed in this window's unit and drawn for its printer.
    m_airfoil->setUnit(m_view->scale().unit());
    m_airfoil->setPrinterResolution(m_printing->printer().resolution());
    // An empty file only shows and raises the window.
    if (!file.isEmpty())
        m_airfoil->loadFile(file);
    m_airfoil->show();
    m_airfoil->raise();
    m_airfoil->activateWindow();
}

AirfoilWindow* MainWindow::airfoilWindow() const
{
    return m_airfoil;
}

void MainWindow::addPictureDocument(const QImage& picture, const QString& name, float width, Unit unit)
{
    // Leaves the preview first, so the new picture appears in the picture area.
    closePrintPreview();
    if (!isVisible())
        show();
    // The view takes the picture and its zoom range before addDocument records the document
    // without a file.
    m_view->setPicture(picture);
    m_view->pictureView().setZoomRange();
    m_view->setTool(ViewController::Tool::Hand);
    m_documents->addDocument(name, QString());
    m_view->pictureView().zoomToWidth();
    // The picture's whole width measures the width given.
    m_view->scale().fullWidthScale(Units::convert(width, unit, m_view->scale().unit()));
    m_view->pictureView().updateStatusText();
    m_view->pictureView().applyZoom();
}

// ------------------------------------------------------------------ records

void MainWindow::showNotesEditor()
{
    Document* d = m_documents->current();
    if (!d)
        return;
    // The editor works on the records' notes in place, through the pointer.
    NotesEditor editor(&m_records.notes(), this);
    editor.exec();
    // A document without a file keeps its notes only while it is selected.
    if (m_records.notes().changed && !d->path.isEmpty()) {
        // Only a document with a file path is saved to the records; each message the save
        // collected is shown in turn.
        m_records.save(d->path, d->scaleWidth, d->unit);
        for (const QString& text : m_records.takeMessages())
            message(text);
    }
}

void MainWindow::showRecentFiles()
{
    // Made on first use and deleted on close, like the airfoil window; the QPointer tells when a
    // new one is needed.
    if (!m_recentFiles) {
        m_recentFiles = new RecentFilesWindow(m_records.filePath(), this);
        m_recentFiles->setAttribute(Qt::WA_DeleteOnClose);
        // A file chosen in the list opens through the same opener as File, Open.
        connect(m_recentFiles, &RecentFilesWindow::fileChosen, m_opener, &FileOpener::openFile);
    }
    m_recentFiles->show();
    m_recentFiles->raise();
    m_recentFiles->activateWindow();
}

RecentFilesWindow* MainWindow::recentFilesWindow() const
{
    return m_recentFiles;
}

// ------------------------------------------------------------------ events

void MainWindow::closeEvent(QCloseEvent* e)
{
    // Leaves the preview first, so the menus, toolbar and tabs are back before the window's state
    // is stored.
    closePrintPreview();
    // Returns false when closing was cancelled; the window then stays open.
    const bool closed = m_documents->closeForExit();
    WindowState::storePlacement(*this); // also when the closing was cancelled
    if (!closed) {
        e->ignore();
        return;
    }
    // The window is hidden before its state is stored and the other windows are closed.
    hide();
    WindowState::storeState(*this);
    if (m_airfoil)
        m_airfoil->close();
    if (m_recentFiles)
        m_recentFiles->close();
    // Records of files deleted meanwhile go; a failure is not worth a word.
    m_records.prune();
    e->accept();
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Rearranging is skipped while the window is minimized, hidden or showing the preview; the
    // placement is stored in every case.
    if (!isMinimized() && isVisible() && !m_printPreviewShowing)
        m_documents->arrangeWorkspace();
    WindowState::storePlacement(*this);
}

void MainWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    WindowState::storePlacement(*this);
}

void MainWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Each time the window is activated with no documents, the empty workspace is shown again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_documents->list().isEmpty())
        m_documents->showNoDocument();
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
    // Filtering the override keeps the scale box from taking the shortcut, so Ctrl+Z reaches the
    // selected document's undo.
    if (event->type() == QEvent::ShortcutOverride && m_view && watched == m_view->scale().scaleEdit()) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        if (keys == action(Command::Undo)->shortcut() || keys == action(Command::Redo)->shortcut())
            return true; // not overridden: the window's Undo and Redo run
    }
    // The picture area gets its real size only once the window is laid out.
    if (watched == m_pictureArea && event->type() == QEvent::Resize && !m_printPreviewShowing) {
        // The base filter runs first. The arrange is queued, so it runs after this resize has been
        // handled.
        const bool handled = QMainWindow::eventFilter(watched, event);
        QMetaObject::invokeMethod(this, [this] { m_documents->arrangeWorkspace(); }, Qt::QueuedConnection);
        return handled;
    }
    // Files dropped on the picture area open like files dropped on the window.
    if (watched == m_pictureArea && event->type() == QEvent::DragEnter) {
        // Dragging onto the picture area goes through the window's own handler, which accepts only
        // URL drags.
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
    // Any drag carrying URLs is accepted here; which files actually open is decided on drop.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e)
{
    // The drop is accepted only when openDropped reports that it handled the dropped data.
    if (m_opener->openDropped(e->mimeData()))
        e->acceptProposedAction();
}
