/*
 * Main window of the airfoil workshop. A tab bar switches between a folder and file browser, a
 * large preview and two editable coordinate grids, next to a toolbox with the name, a small
 * preview, the notes and four tool buttons. Two CoordinateTableModel instances hold the current
 * airfoil's rows; any change to them rebuilds the outline and passes it to both previews. Files
 * picked in the list load through AirfoilReader into the models. Save, Paste and Generate go
 * through the writers, the reader and the generator. OK renders a picture with AirfoilPlacement,
 * emits placed and closes the window. Window placement, chord, colours, folder and last file are
 * restored at construction and stored on close. The chooseColour, chooseSaveFile, showMessage and
 * askYesNo hooks replace the standard dialogs when they are set.
 */
#include "airfoil/AirfoilWindow.h"

#include "airfoil/AirfoilDxfWriter.h"
#include "airfoil/AirfoilFileFilter.h"
#include "airfoil/AirfoilPreview.h"
#include "airfoil/AirfoilReader.h"
#include "airfoil/AirfoilWriters.h"
#include "airfoil/CoordinateGrid.h"
#include "airfoil/CoordinateTableModel.h"
#include "airfoil/NacaDialog.h"
#include "airfoil/NacaGenerator.h"
#include "core/Settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Window placement is kept under PlacementSection; everything else the workshop remembers is kept
// under Section.
const QString Section = QStringLiteral("Airfoil");
const QString PlacementSection = QStringLiteral("AirfoilsSettings");
const QString Title = QStringLiteral("Mosarq Airfoils");

QLabel* header(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// Notes are kept with CR LF line ends; the box uses plain line feeds.
QString notesForBox(QString notes)
{
    notes.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return notes;
}

QString notesFromBox(QString notes)
{
    // Every LF becomes CR LF, so stored notes survive a round trip: "a\r\nb" shows as "a\nb" and
    // comes back as "a\r\nb".
    notes.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return notes;
}

QColor colourSetting(const QString& key)
{
    // A missing setting reads as 0, which colourFromRef turns into black.
    return Airfoil::colourFromRef(quint32(Settings::readNumber(Section, key, 0)));
}

// The nearest folder that exists, going up from folder.
QString existingFolder(QString folder)
{
    // Climbs through parent folders until one exists. The loop stops when absolutePath returns the
    // same path, which happens at the root. Example: a missing "/data/Airfoils/old" gives
    // "/data/Airfoils".
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    // When no folder on the way up exists, the home folder is used.
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : QDir::homePath();
}
}

AirfoilWindow::AirfoilWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(Title);

    m_upperModel = new CoordinateTableModel(this);
    m_lowerModel = new CoordinateTableModel(this);
    for (CoordinateTableModel* model : {m_upperModel, m_lowerModel}) {
        // All four signals rebuild the outline, so cell edits, inserted and removed rows, and the
        // whole-table replacement in setTable all reach the previews.
        connect(model, &QAbstractItemModel::dataChanged, this, &AirfoilWindow::updatePreview);
        connect(model, &QAbstractItemModel::rowsInserted, this, &AirfoilWindow::updatePreview);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &AirfoilWindow::updatePreview);
        connect(model, &QAbstractItemModel::modelReset, this, &AirfoilWindow::updatePreview);
    }

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    m_tabs = new QTabBar(central);
    m_tabs->addTab(QStringLiteral("Select"));
    m_tabs->addTab(QStringLiteral("Preview"));
    m_tabs->addTab(QStringLiteral("Edit"));
    m_tabs->setTabToolTip(0, QStringLiteral("Choose an airfoil from a folder of coordinate files."));
    m_tabs->setTabToolTip(1, QStringLiteral("Previews the selected airfoil."));
    m_tabs->setTabToolTip(2, QStringLiteral("Edit the name, notes and coordinates of the airfoil."));
    layout->addWidget(m_tabs);

    auto* work = new QHBoxLayout;
    m_toolboxScroll = new QScrollArea(central);
    m_toolboxScroll->setWidget(buildToolbox());
    m_toolboxScroll->setWidgetResizable(true);
    m_toolboxScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is fixed at the toolbox's hint plus a vertical scroll bar and a little slack, so a
    // scroll bar never hides part of the toolbox.
    m_toolboxScroll->setFixedWidth(m_toolbox->sizeHint().width() + m_toolboxScroll->verticalScrollBar()->sizeHint().width() + 4);
    work->addWidget(m_toolboxScroll);
    m_pages = new QStackedWidget(central);
    m_pages->addWidget(buildSelectPage());
    m_pages->addWidget(buildPreviewPage());
    m_pages->addWidget(buildEditPage());
    work->addWidget(m_pages, 1);
    layout->addLayout(work, 1);
    layout->addWidget(buildBottomRow());
    setCentralWidget(central);
    // Calling statusBar() creates the status bar now, so it is there before any message.
    statusBar();

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Open cell editors are committed into the models before their page can be hidden.
        m_upperGrid->finishEditing();
        m_lowerGrid->finishEditing();
        const Tab tab = Tab(index);
        m_pages->setCurrentIndex(index);
        m_toolboxScroll->setVisible(tab != Tab::Preview);
        // Name and notes are typed into on the Edit tab only.
        const bool editable = tab == Tab::Edit;
        for (QWidget* box : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_notes)}) {
            QPalette p = box->palette();
            // The read-only state is also shown by drawing the text in the disabled colour.
            p.setColor(QPalette::Text, palette().color(editable ? QPalette::Active : QPalette::Disabled, QPalette::Text));
            box->setPalette(p);
        }
        m_name->setReadOnly(!editable);
        m_notes->setReadOnly(!editable);
    });

    // This may select and load the last file, so it runs after every page exists.
    restoreSettings();
    m_tabs->setCurrentIndex(int(Tab::Select));
    // The tab bar's first tab is already current, so setCurrentIndex emits nothing. The signal is
    // emitted by hand so the handler sets up the first state.
    emit m_tabs->currentChanged(int(Tab::Select));
    // The previews are built even when no file was loaded.
    updatePreview();
    updateDeleteButton();
}

AirfoilWindow::~AirfoilWindow() = default;

QWidget* AirfoilWindow::buildToolbox()
{
    m_toolbox = new QWidget;
    auto* box = new QVBoxLayout(m_toolbox);
    box->addWidget(header(QStringLiteral("Name"), m_toolbox));
    m_name = new QLineEdit(m_toolbox);
    // The same limit that setAirfoil applies with left(100).
    m_name->setMaxLength(100);
    connect(m_name, &QLineEdit::textChanged, this, &AirfoilWindow::updateTitle);
    box->addWidget(m_name);
    box->addWidget(header(QStringLiteral("Preview"), m_toolbox));
    m_smallPreview = new AirfoilPreview(m_toolbox);
    m_smallPreview->setFixedHeight(100);
    box->addWidget(m_smallPreview);
    box->addWidget(header(QStringLiteral("Notes"), m_toolbox));
    m_notes = new QPlainTextEdit(m_toolbox);
    m_notes->setMinimumHeight(80);
    box->addWidget(m_notes, 1);

    struct ToolText {
        const char* caption;
        const char* toolTip;
        QStyle::StandardPixmap icon;
    };
    const ToolText texts[] = {
        {"Generate NACA Airfoil...", "Compute a NACA or biconvex section from its code.", QStyle::SP_FileIcon},
        {"Save... (dat, dxf, vml, svg)", "Save the airfoil as a coordinate file, a DXF drawing, a web page or an SVG drawing.",
         QStyle::SP_DialogSaveButton},
        {"Paste Coordinates", "Read the airfoil from coordinates copied to the clipboard.", QStyle::SP_FileDialogContentsView},
        {"Delete", "Move the selected airfoil file to the trash.", QStyle::SP_TrashIcon},
    };
    // The connections below look up m_tools by Tool values, so the order of texts must follow
    // those values.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(m_toolbox);
        b->setText(QString::fromLatin1(texts[i].caption));
        b->setToolTip(QString::fromLatin1(texts[i].toolTip));
        b->setIcon(style()->standardIcon(texts[i].icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->addWidget(b);
        m_tools[i] = b;
    }
    connect(m_tools[int(Tool::GenerateNaca)], &QToolButton::clicked, this, &AirfoilWindow::generateNaca);
    connect(m_tools[int(Tool::Save)], &QToolButton::clicked, this, &AirfoilWindow::save);
    connect(m_tools[int(Tool::PasteCoordinates)], &QToolButton::clicked, this, &AirfoilWindow::pasteCoordinates);
    connect(m_tools[int(Tool::Delete)], &QToolButton::clicked, this, &AirfoilWindow::deleteSelectedFile);
    return m_toolbox;
}

QWidget* AirfoilWindow::buildSelectPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(header(QStringLiteral("Folders"), page), 0, 0);
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(header(QStringLiteral("Files"), page));
    m_filter = new QLineEdit(page);
    m_filter->setPlaceholderText(QStringLiteral("Type here to filter."));
    m_filter->setClearButtonEnabled(true);
    m_filter->setToolTip(QStringLiteral("Shows the files whose names begin with the text typed."));
    filesRow->addWidget(m_filter, 1);
    grid->addLayout(filesRow, 0, 1);

    m_folders = new QFileSystemModel(this);
    // The tree lists folders and drives only.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(page);
    m_tree->setModel(m_folders);
    // Only the name column stays visible.
    for (int c = 1; c < m_folders->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->setHeaderHidden(true);
    grid->addWidget(m_tree, 1, 0);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid())
            setFolder(m_folders->filePath(index));
    });

    m_files = new QFileSystemModel(this);
    m_files->setFilter(QDir::Files);
    // Empty text gives the plain "*.dat" and "*.cor" patterns.
    m_files->setNameFilters(AirfoilFileFilter::nameFilters(QString()));
    // Files that do not match are hidden rather than shown disabled.
    m_files->setNameFilterDisables(false);
    m_list = new QListView(page);
    m_list->setModel(m_files);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(m_list, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // A file chosen by click or arrow key is loaded. Only a selection
    // counts: the list moving its current row off a deleted file does not.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AirfoilWindow::fileSelected);
    // QFileSystemModel reads folders in the background. A file asked for before its folder was
    // read is selected once the folder arrives, and only if that folder is still the current one.
    connect(m_files, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        if (!m_pendingSelection.isEmpty() && QDir::cleanPath(path) == m_folder)
            selectFileInList(m_pendingSelection);
    });
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_files->setNameFilters(AirfoilFileFilter::nameFilters(text));
        updateDeleteButton();
    });
    return page;
}

QToolButton* AirfoilWindow::makeSwatch(bool upper, const QString& toolTip)
{
    auto* b = new QToolButton;
    b->setToolTip(toolTip);
    b->setIconSize(QSize(28, 14));
    connect(b, &QToolButton::clicked, this, upper ? &AirfoilWindow::chooseUpperColour : &AirfoilWindow::chooseLowerColour);
    (upper ? m_upperSwatches : m_lowerSwatches).append(b);
    return b;
}

QWidget* AirfoilWindow::buildPreviewPage()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(header(QStringLiteral("Upper Coordinates"), page));
    row->addWidget(makeSwatch(true, QStringLiteral("Changes the colour of the upper surface.")));
    row->addSpacing(24);
    row->addWidget(header(QStringLiteral("Lower Coordinates"), page));
    row->addWidget(makeSwatch(false, QStringLiteral("Changes the colour of the lower surface.")));
    row->addStretch(1);
    box->addLayout(row);
    m_largePreview = new AirfoilPreview(page);
    box->addWidget(m_largePreview, 1);
    return page;
}

QWidget* AirfoilWindow::buildEditPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        const bool upper = i == 0;
        auto* row = new QHBoxLayout;
        row->addWidget(header(upper ? QStringLiteral("Upper Coordinates") : QStringLiteral("Lower Coordinates"), page));
        row->addWidget(makeSwatch(upper, upper ? QStringLiteral("Changes the colour of the upper surface.")
                                               : QStringLiteral("Changes the colour of the lower surface.")));
        row->addStretch(1);
        grid->addLayout(row, 0, i);
        auto* table = new CoordinateGrid(page);
        // The left grid edits the upper table and the right grid the lower table.
        table->setCoordinateModel(upper ? m_upperModel : m_lowerModel);
        grid->addWidget(table, 1, i);
        (upper ? m_upperGrid : m_lowerGrid) = table;
    }
    return page;
}

QWidget* AirfoilWindow::buildBottomRow()
{
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    m_folderBox = new QLineEdit(row);
    m_folderBox->setReadOnly(true);
    m_folderBox->setFocusPolicy(Qt::NoFocus);
    box->addWidget(m_folderBox, 1);
    box->addSpacing(12);
    box->addWidget(new QLabel(QStringLiteral("Chord Width"), row));
    m_chord = new QLineEdit(row);
    m_chord->setMaxLength(5);
    m_chord->setFixedWidth(m_chord->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    // Only digits, "." and "/" can be typed; readChordWidth decides what the text means.
    m_chord->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]*")), m_chord));
    m_chord->setToolTip(QStringLiteral("The length of the chord on paper."));
    box->addWidget(m_chord);
    m_unitLabel = new QLabel(row);
    box->addWidget(m_unitLabel);
    box->addSpacing(12);
    auto* ok = new QPushButton(QStringLiteral("OK"), row);
    ok->setToolTip(QStringLiteral("Select the current airfoil for printing."));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), row);
    cancel->setToolTip(QStringLiteral("Exit without selecting an airfoil."));
    box->addWidget(ok);
    box->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &AirfoilWindow::placeAirfoil);
    // Return in the chord box places the airfoil, just as OK does.
    connect(m_chord, &QLineEdit::returnPressed, this, &AirfoilWindow::placeAirfoil);
    // Closing runs closeEvent, which stores the settings.
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

void AirfoilWindow::restoreSettings()
{
    const double tpp = Units::screenTwipsPerPixelX();
    const double tppY = Units::screenTwipsPerPixelY();
    // The settings keep sizes in twips, converted here to pixels. Example: at 15 twips per pixel
    // the minimum height is 265 pixels.
    setMinimumHeight(int(std::ceil(3975 / tppY)));
    // A stored width means a placement was saved; without one the window opens at 960 by 640.
    if (!Settings::read(PlacementSection, QStringLiteral("MainWidth")).isEmpty()) {
        const int left = qRound(Settings::readNumber(PlacementSection, QStringLiteral("MainLeft"), 0) / tpp);
        const int top = qRound(Settings::readNumber(PlacementSection, QStringLiteral("MainTop"), 0) / tppY);
        const int width = qRound(Settings::readNumber(PlacementSection, QStringLiteral("MainWidth"), 640 * tpp) / tpp);
        const int height = qRound(Settings::readNumber(PlacementSection, QStringLiteral("MainHeight"), 8595) / tppY);
        setGeometry(left, top, width, height);
    } else {
        resize(960, 640);
    }
    // 2 is the value storeSettings writes for a maximised window.
    if (Settings::readInt(PlacementSection, QStringLiteral("WindowState"), 0) == 2)
        setWindowState(windowState() | Qt::WindowMaximized);

    // Cut to the chord box's five-character limit.
    m_chord->setText(Settings::read(Section, QStringLiteral("Chord"), QStringLiteral("10")).left(5));
    m_upperColour = colourSetting(QStringLiteral("UpperColour"));
    m_lowerColour = colourSetting(QStringLiteral("LowerColour"));
    updateSwatches();
    setUnit(Units::fromSymbol(Settings::read(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure"), QStringLiteral("in"))));

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The default folder need not exist; setFolder falls back through existingFolder.
    const QString folder = Settings::read(Section, QStringLiteral("Folder"), documents + QStringLiteral("/Airfoils"));
    setFolder(folder);
    // Back where the user left off: the last file, selected and loaded.
    const QString last = Settings::read(Section, QStringLiteral("File"));
    // Only the file name is stored; it is joined to the restored folder and used only when that
    // file still exists.
    if (!last.isEmpty() && QFileInfo(QDir(m_folder).filePath(last)).isFile())
        selectFileInList(last);
}

void AirfoilWindow::storeSettings()
{
    const double tpp = Units::screenTwipsPerPixelX();
    const double tppY = Units::screenTwipsPerPixelY();
    // The geometry is saved only for a visible window in its normal state, so a maximised or
    // minimised size never becomes the restored one.
    if (isVisible() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        const QRect g = geometry();
        Settings::writeNumber(PlacementSection, QStringLiteral("MainLeft"), g.left() * tpp);
        Settings::writeNumber(PlacementSection, QStringLiteral("MainTop"), g.top() * tppY);
        Settings::writeNumber(PlacementSection, QStringLiteral("MainWidth"), g.width() * tpp);
        Settings::writeNumber(PlacementSection, QStringLiteral("MainHeight"), g.height() * tppY);
    }
    // 1 is minimised, 2 maximised and 0 normal.
    const int state = (windowState() & Qt::WindowMinimized) ? 1 : (windowState() & Qt::WindowMaximized) ? 2 : 0;
    Settings::writeNumber(PlacementSection, QStringLiteral("WindowState"), state);
    Settings::write(Section, QStringLiteral("Folder"), m_folder);
    // Nothing is written until a file has been loaded, so a paste or a generated section keeps the
    // last file setting.
    if (!m_currentFile.isEmpty())
        Settings::write(Section, QStringLiteral("File"), QFileInfo(m_currentFile).fileName());
}

void AirfoilWindow::selectTab(Tab tab)
{
    m_tabs->setCurrentIndex(int(tab));
}

AirfoilWindow::Tab AirfoilWindow::currentTab() const
{
    return Tab(m_tabs->currentIndex());
}

void AirfoilWindow::setFolder(const QString& folder)
{
    const QString clean = existingFolder(folder);
    // Returning early keeps a click on the current folder from clearing the list's selection.
    if (clean == m_folder)
        return;
    m_folder = clean;
    // A pending file belongs to the folder being left.
    m_pendingSelection.clear();
    m_list->setRootIndex(m_files->setRootPath(m_folder));
    m_list->selectionModel()->clearSelection();
    // With no selection and no current row left over from the old folder, nothing in the new
    // folder is loaded by accident.
    m_list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);

    const QModelIndex inTree = m_folders->index(m_folder);
    if (inTree.isValid() && m_tree->currentIndex() != inTree) {
        // The blocker stops the tree's currentChanged from calling setFolder again.
        const QSignalBlocker block(m_tree->selectionModel());
        m_tree->setCurrentIndex(inTree);
        m_tree->scrollTo(inTree);
    }
    m_folderBox->setText(m_folder);
    m_folderBox->setToolTip(m_folder);
    // The old folder icon is removed and deleted first, so only one icon shows.
    const QList<QAction*> old = m_folderBox->actions();
    for (QAction* a : old) {
        m_folderBox->removeAction(a);
        delete a;
    }
    m_folderBox->addAction(QFileIconProvider().icon(QFileInfo(m_folder)), QLineEdit::LeadingPosition);
    updateDeleteButton();
}

void AirfoilWindow::selectFileInList(const QString& fileName)
{
    const QModelIndex index = m_files->index(QDir(m_folder).filePath(fileName));
    // The index is not yet under the list's root while the folder is still being read.
    if (!index.isValid() || index.parent() != m_list->rootIndex()) {
        m_pendingSelection = fileName;  // the folder is still being read
        return;
    }
    m_pendingSelection.clear();
    // In single selection, making the row current also selects it, which reaches fileSelected and
    // loads the file unless it is already the current one.
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

void AirfoilWindow::fileSelected()
{
    updateDeleteButton();
    const QString path = selectedFilePath();
    // Comparing with m_currentFile stops a reload when loadFile itself selects the file in the
    // list.
    if (!path.isEmpty() && path != m_currentFile)
        loadFile(path);
}

void AirfoilWindow::loadFile(const QString& path)
{
    const QFileInfo info(path);
    // A file the filter hides is shown all the same.
    if (!AirfoilFileFilter::matches(info.fileName(), m_filter->text()))
        m_filter->clear();
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Airfoil a = AirfoilReader::loadDatFile(info.absoluteFilePath(), &error);
    QApplication::restoreOverrideCursor();
    // Set before setFolder and selectFileInList, so the selection they cause sees the same path
    // and does not load it a second time. A file that could not be read still becomes current,
    // with empty tables.
    m_currentFile = info.absoluteFilePath();
    setFolder(info.absolutePath());
    selectFileInList(info.fileName());
    setAirfoil(a);
    if (!error.isEmpty())
        statusBar()->showMessage(error);
    else
        statusBar()->showMessage(QStringLiteral("%1: %2 upper and %3 lower points")
                                     .arg(info.fileName())
                                     .arg(a.upper.size())
                                     .arg(a.lower.size()));
}

Airfoil AirfoilWindow::airfoil() const
{
    // Built fresh from the widgets each time, so it includes typed but uncommitted name and notes
    // text as well as the model rows.
    Airfoil a;
    a.name = m_name->text();
    a.notes = notesFromBox(m_notes->toPlainText());
    a.upper = m_upperModel->table();
    a.lower = m_lowerModel->table();
    a.upperColour = Airfoil::refFromColour(m_upperColour);
    a.lowerColour = Airfoil::refFromColour(m_lowerColour);
    return a;
}

void AirfoilWindow::setAirfoil(const Airfoil& airfoil)
{
    // Open editors are closed before the models are replaced, so no editor stays open on a row
    // that has changed.
    m_upperGrid->finishEditing();
    m_lowerGrid->finishEditing();
    m_name->setText(airfoil.name.left(100));
    m_notes->setPlainText(notesForBox(airfoil.notes));
    m_upperModel->setTable(airfoil.upper);
    // The airfoil's colours are not applied; the window keeps its own.
    m_lowerModel->setTable(airfoil.lower);
    updateTitle();
}

void AirfoilWindow::setUnit(Unit unit)
{
    m_unit = unit;
    m_unitLabel->setText(Units::symbol(unit));
}

QToolButton* AirfoilWindow::toolButton(Tool tool) const
{
    return m_tools[int(tool)];
}

QToolButton* AirfoilWindow::upperSwatch() const
{
    // value() returns null when that swatch does not exist.
    return m_upperSwatches.value(currentTab() == Tab::Edit ? 1 : 0);
}

QToolButton* AirfoilWindow::lowerSwatch() const
{
    return m_lowerSwatches.value(currentTab() == Tab::Edit ? 1 : 0);
}

void AirfoilWindow::updatePreview()
{
    const AirfoilPlot::Outline outline = AirfoilPlot::outline(m_upperModel->table(), m_lowerModel->table());
    m_smallPreview->setOutline(outline);
    m_largePreview->setOutline(outline);
}

void AirfoilWindow::updateSwatches()
{
    auto paint = [](const QColor& c) {
        // The same size as the swatches' icon size, with a grey border so a white colour stays
        // visible.
        QPixmap p(28, 14);
        p.fill(c);
        QPainter painter(&p);
        painter.setPen(Qt::gray);
        painter.drawRect(p.rect().adjusted(0, 0, -1, -1));
        return QIcon(p);
    };
    for (QToolButton* b : m_upperSwatches)
        b->setIcon(paint(m_upperColour));
    for (QToolButton* b : m_lowerSwatches)
        b->setIcon(paint(m_lowerColour));
    m_smallPreview->setColours(m_upperColour, m_lowerColour);
    m_largePreview->setColours(m_upperColour, m_lowerColour);
}

void AirfoilWindow::chooseUpperColour()
{
    // The hook, when set, takes the dialog's place.
    const QColor c = chooseColour ? chooseColour(m_upperColour)
                                  : QColorDialog::getColor(m_upperColour, this, QStringLiteral("Upper Surface Colour"));
    // A cancelled colour dialog returns an invalid colour, which leaves everything unchanged.
    if (!c.isValid())
        return;
    m_upperColour = c;
    updateSwatches();
    // The colour is stored at once, not only when the airfoil is placed.
    Settings::writeNumber(Section, QStringLiteral("UpperColour"), Airfoil::refFromColour(m_upperColour));
}

void AirfoilWindow::chooseLowerColour()
{
    const QColor c = chooseColour ? chooseColour(m_lowerColour)
                                  : QColorDialog::getColor(m_lowerColour, this, QStringLiteral("Lower Surface Colour"));
    if (!c.isValid())
        return;
    m_lowerColour = c;
    updateSwatches();
    Settings::writeNumber(Section, QStringLiteral("LowerColour"), Airfoil::refFromColour(m_lowerColour));
}

QString AirfoilWindow::selectedFilePath() const
{
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return QString();
    // The list allows one selection, so the first index is the file.
    return m_files->filePath(selected.first());
}

void AirfoilWindow::updateDeleteButton()
{
    m_tools[int(Tool::Delete)]->setEnabled(!selectedFilePath().isEmpty());
}

void AirfoilWindow::updateTitle()
{
    const QString name = m_name->text();
    // Example: the name "NACA 2412" gives the base title followed by " - NACA 2412".
    setWindowTitle(name.isEmpty() ? Title : Title + QStringLiteral(" - ") + name);
}

void AirfoilWindow::message(const QString& text)
{
    if (showMessage)
        showMessage(text);
    else
        QMessageBox::warning(this, Title, text);
}

bool AirfoilWindow::ask(const QString& question)
{
    if (askYesNo)
        return askYesNo(question);
    // No is the default button, so pressing Return does not delete.
    return QMessageBox::question(this, Title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
        QMessageBox::Yes;
}

void AirfoilWindow::generateNaca()
{
    NacaDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    generateSection(dialog.seriesKey(), dialog.code());
}

bool AirfoilWindow::generateSection(const QString& seriesKey, const QString& code)
{
    // The generator works on a copy of the current airfoil; the window changes only when
    // generation succeeds.
    Airfoil a = airfoil();
    QString why;
    if (!NacaGenerator::generateSection(seriesKey, code, a, &why)) {
        message(QStringLiteral("The section %1 cannot be generated: %2").arg(code, why));
        return false;
    }
    setAirfoil(a);
    statusBar()->showMessage(QStringLiteral("Generated %1.").arg(a.name));
    return true;
}

void AirfoilWindow::save()
{
    const QStringList filters = {
        QStringLiteral("DAT Files (*.dat)"),
        QStringLiteral("Drawing Exchange Format (*.dxf)"),
        QStringLiteral("Vector Markup Language (*.htm *.html)"),
        QStringLiteral("SVG Drawing (*.svg)"),
    };
    // Each extension pairs with the filter at the same index.
    const char* extensions[] = {".dat", ".dxf", ".htm", ".svg"};
    const Airfoil a = airfoil();
    QString fileName = a.name.trimmed();
    // A "/" in the name would point into a subfolder.
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (fileName.isEmpty())
        fileName = QStringLiteral("airfoil");
    const QString folder = Settings::read(Section, QStringLiteral("SaveFolder"), m_folder);
    const QString suggested = QDir(folder).filePath(fileName + QLatin1String(".dat"));

    QString selected = filters.first();
    QString path;
    if (chooseSaveFile) {
        path = chooseSaveFile(suggested, filters, &selected);
    } else {
        QFileDialog dialog(this, QStringLiteral("Save Airfoil"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(filters);
        dialog.setDirectory(folder);
        dialog.selectFile(fileName + QLatin1String(".dat"));
        // The lambda holds references to locals; that is valid because exec() runs the dialog
        // before they go out of scope.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &filters, &extensions, fileName](const QString& f) {
            // The suggested name follows the kind of file chosen.
            const int i = int(filters.indexOf(f));
            if (i >= 0)
                dialog.selectFile(fileName + QLatin1String(extensions[i]));
        });
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            path = dialog.selectedFiles().first();
            selected = dialog.selectedNameFilter();
        }
    }
    if (path.isEmpty())
        return;
    // The kind follows the chosen filter, not the suffix typed; an unknown filter means DAT.
    const int kind = std::max(0, int(filters.indexOf(selected)));
    // An extension is added only when the typed name has none.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(extensions[kind]);
    Settings::write(Section, QStringLiteral("SaveFolder"), QFileInfo(path).absolutePath());

    float chord = 0;
    // A DAT file holds chord fractions, so only the drawings need a chord.
    if (kind != 0 && !AirfoilWriters::readChordWidth(m_chord->text(), &chord)) {
        message(QStringLiteral("Type the chord width as a number: drawings are saved at that width."));
        return;
    }
    QString error;
    bool ok = false;
    switch (kind) {
    case 0:
        ok = AirfoilWriters::writeDat(a, path, &error);
        break;
    case 1:
        ok = AirfoilDxfWriter::writeDxf(a, chord, path, &error);
        break;
    case 2:
        ok = AirfoilWriters::writeVml(a, chord, path, &error);
        break;
    default:
        // The default branch is the SVG filter, index 3.
        ok = AirfoilWriters::writeSvg(a, chord, m_unit, path, &error);
        break;
    }
    if (!ok)
        message(QStringLiteral("The airfoil could not be saved as \"%1\": %2").arg(QDir::toNativeSeparators(path), error));
    else
        statusBar()->showMessage(QStringLiteral("Saved %1").arg(QDir::toNativeSeparators(path)));
}

void AirfoilWindow::pasteCoordinates()
{
    const QString text = QApplication::clipboard()->text();
    if (text.trimmed().isEmpty()) {
        message(QStringLiteral("The clipboard holds no text to read coordinates from."));
        return;
    }
    // The current airfoil is replaced without asking.
    setAirfoil(AirfoilReader::loadPastedText(text));
    statusBar()->showMessage(QStringLiteral("Read %1 upper and %2 lower points from the clipboard.")
                                 .arg(m_upperModel->table().size())
                                 .arg(m_lowerModel->table().size()));
}

void AirfoilWindow::deleteSelectedFile()
{
    const QString path = selectedFilePath();
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    if (!ask(QStringLiteral("Are you sure you want to delete \"%1\"?\n").arg(name)))
        return;
    // Into the desktop's trash, never deleted outright.
    if (!QFile::moveToTrash(path)) {
        message(QStringLiteral("\"%1\" could not be moved to the trash.").arg(name));
        return;
    }
    // No current row either: the list would select the next file when the
    // deleted one leaves it, and that file would load.
    m_list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    // The selection is empty now, so the Delete button is disabled.
    updateDeleteButton();
    statusBar()->showMessage(QStringLiteral("Moved %1 to the trash.").arg(name));
}

void AirfoilWindow::placeAirfoil()
{
    // A cell still being typed in counts toward the picture.
    m_upperGrid->finishEditing();
    m_lowerGrid->finishEditing();
    float chord = 0;
    // Written as !(chord > 0) so that NaN is refused as well as 0 and negative values.
    if (!AirfoilWriters::readChordWidth(m_chord->text(), &chord) || !(chord > 0)) {
        message(QStringLiteral("Type the chord width as a number greater than 0."));
        return;
    }
    // The chord and colours are stored only once the chord is valid.
    Settings::write(Section, QStringLiteral("Chord"), m_chord->text());
    Settings::writeNumber(Section, QStringLiteral("UpperColour"), Airfoil::refFromColour(m_upperColour));
    Settings::writeNumber(Section, QStringLiteral("LowerColour"), Airfoil::refFromColour(m_lowerColour));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // place() builds its own outline from airfoil(), so it sees the committed edits.
    const AirfoilPicture picture = AirfoilPlacement::place(airfoil(), chord, m_unit, m_printerDpi);
    QApplication::restoreOverrideCursor();
    if (picture.isNull()) {
        message(QStringLiteral("There is no outline to place: the coordinate tables hold no points."));
        return;
    }
    emit placed(picture);
    // Closing runs closeEvent, which stores the settings and emits closed after placed.
    close();
}

void AirfoilWindow::closeEvent(QCloseEvent* e)
{
    // Every way of closing, including OK, Cancel and the title bar, stores the settings here.
    storeSettings();
    emit closed();
    e->accept();
}
