// The airfoil window driven as a user drives it: tabs, browsing and
// filtering a folder, the NACA dialog, editing the tables, paste, save,
// delete and OK.
#include "TestEnv.h"
#include "airfoil/AirfoilDxfWriter.h"
#include "airfoil/AirfoilReader.h"
#include "airfoil/AirfoilPreview.h"
#include "airfoil/AirfoilWindow.h"
#include "airfoil/CoordinateGrid.h"
#include "airfoil/CoordinateTableModel.h"
#include "airfoil/NacaDialog.h"
#include "core/Settings.h"

#include <QAction>
#include <QClipboard>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {
// A small coordinate file with CR LF line endings: a name line, five rows that run from the
// trailing edge over the nose and back, and a last line that is not a pair of numbers. The window
// splits the rows into three upper ones (1.0, 0.5, 0.0) and two lower ones, and keeps the last
// line as the notes.
const QByteArray Naca0012Short = "NACA 0012 short\r\n1.0 0.00126\r\n0.5 0.05294\r\n0.0 0.0\r\n0.5 -0.05294\r\n"
                                 "1.0 -0.00126\r\nfrom a test\r\n";

// Names the list view shows under its current root, sorted so that a comparison does not depend on
// the model's row order. QFileSystemModel fills in rows in the background, which is why callers
// wrap this in QTRY_COMPARE.
QStringList listed(AirfoilWindow& w)
{
    QStringList names;
    QFileSystemModel* m = w.fileModel();
    const QModelIndex root = w.fileList()->rootIndex();
    for (int r = 0; r < m->rowCount(root); ++r)
        names << m->fileName(m->index(r, 0, root));
    names.sort();
    return names;
}

// Runs f on the first modal dialog of type T once it is shown.
template <typename T>
void whenShown(std::function<void(T*)> f)
{
    // A zero-delay timer fires only once the caller has entered the dialog's modal loop, so this
    // must be called before the action that opens the dialog. The lambda then polls up to 200
    // times at 10 ms, about two seconds. If no modal widget of type T shows up, it gives up
    // without calling f and the dialog stays open.
    QTimer::singleShot(0, [f] {
        for (int i = 0; i < 200; ++i) {
            // qobject_cast gives null while some other modal widget, or none, is active, so
            // polling goes on.
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
                f(d);
                return;
            }
            QTest::qWait(10);
        }
    });
}

// The row as stored in the model's table, whose x and y are text, so tests can compare the exact
// decimals the window wrote.
AirfoilRow rowOf(const CoordinateTableModel* m, int r)
{
    return m->table().value(r);
}

// Types on the grid as a user does: the first key opens the cell's box,
// the others go to the box.
void typeOnGrid(CoordinateGrid* grid, const QString& text)
{
    // The first character goes to the grid as a key and opens the cell's editor. The remaining
    // characters go to whatever then has focus, which is that editor. text must not be empty.
    QTest::keyClick(grid, text.at(0).toLatin1());
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// Enter in a cell's box: the grid stores the text once the key is handled.
void pressEnter()
{
    // processEvents lets the grid finish storing the edit before the caller reads the model.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}
}

// Each private slot is one case. init and cleanup run around every case, so each starts with empty
// settings, a fresh folder of sample files and a new window.
class TestAirfoilWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabsShowTheirPartsAndToolsHaveTheirOwnTips();
    void browsesAndFiltersAFolder();
    void loadFileShowsItsFolderAndRows();
    void nacaDialogGeneratesIntoTheTables();
    void nacaDialogKeyRulesAndRefusal();
    void gridEditsStoreAndThePreviewFollows();
    void rowCommandsOfThePopUpMenu();
    void pasteSeligAndLednicer();
    void savesEachFormatAndRemembersTheFolder();
    void deleteAsksThenMovesToTheTrash();
    void okPlacesThePictureAtTheChord();
    void settingsAreKept();

private:
    // Owned here: made in init and deleted in cleanup, so every case gets its own folder.
    QTemporaryDir* m_dir = nullptr;
    AirfoilWindow* m_window = nullptr;
    // Texts the window would have shown the user. Tests count them instead of dismissing a message
    // box.
    QStringList m_messages;

    // Only valid between init and cleanup, while m_dir exists.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void makeWindow();
};

// Settings are removed and reloaded before anything else, so that nothing stored by an earlier
// case or run reaches the window.
void TestAirfoilWindow::init()
{
    // Every case starts from no settings.
    QFile::remove(Settings::filePath());
    Settings::reload();
    m_dir = new QTemporaryDir;
    // Of the four files and the subfolder, only the three coordinate files appear in listed();
    // readme.txt and sub never do.
    QVERIFY(TestEnv::writeFile(path("naca0012.dat"), Naca0012Short));
    QVERIFY(TestEnv::writeFile(path("NACA2412.cor"), "NACA 2412\n1 0.0013\n0 0\n1 -0.0013\n"));
    QVERIFY(TestEnv::writeFile(path("e387.dat"), "E387\n1 0.0\n0.5 0.06\n0 0\n0.5 -0.01\n1 0\n"));
    QVERIFY(TestEnv::writeFile(path("readme.txt"), "not an airfoil\n"));
    QVERIFY(QDir().mkpath(path("sub")));
    // The window reads these when it is made, so they are written before makeWindow. An empty File
    // means no last file is reopened.
    Settings::write("Airfoil", "Folder", m_dir->path());
    Settings::write("Airfoil", "File", QString());
    // The desktop's trash lives in the data folder, which a user has.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // Made last, after every file and setting it reads is in place.
    makeWindow();
}

void TestAirfoilWindow::makeWindow()
{
    // The count starts at zero for each window, including the second one that settingsAreKept
    // makes.
    m_messages.clear();
    m_window = new AirfoilWindow;
    // Replaces the window's user-facing message with a record, so failures can be counted without
    // a dialog blocking the test.
    m_window->showMessage = [this](const QString& text) { m_messages << text; };
    m_window->show();
    m_window->activateWindow();
    // The window must be active, because key clicks in the cases go to the focused widget.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestAirfoilWindow::cleanup()
{
    // Both pointers are set back to null, so that after settingsAreKept deletes the window itself,
    // this delete of nullptr does nothing.
    delete m_window;
    m_window = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

// Each tab shows its own widgets. Select has the browser and a read-only name and notes, Edit has
// the grids and editable name and notes, and Preview has the large preview without the toolbox.
void TestAirfoilWindow::tabsShowTheirPartsAndToolsHaveTheirOwnTips()
{
    AirfoilWindow& w = *m_window;
    QCOMPARE(w.currentTab(), AirfoilWindow::Tab::Select);
    QCOMPARE(w.tabs()->count(), 3);
    QCOMPARE(w.tabs()->tabText(0), QStringLiteral("Select"));
    QVERIFY(w.folderTree()->isVisible());
    QVERIFY(w.fileList()->isVisible());
    QVERIFY(w.filterBox()->isVisible());
    QVERIFY(!w.upperGrid()->isVisible());
    QVERIFY(w.toolbox()->isVisible());
    QVERIFY(w.nameBox()->isReadOnly());
    QVERIFY(w.notesBox()->isReadOnly());
    // Nothing selected in the list: nothing to delete.
    QVERIFY(!w.toolButton(AirfoilWindow::Tool::Delete)->isEnabled());
    QVERIFY(w.toolButton(AirfoilWindow::Tool::GenerateNaca)->isEnabled());

    w.selectTab(AirfoilWindow::Tab::Edit);
    QVERIFY(w.upperGrid()->isVisible());
    QVERIFY(w.lowerGrid()->isVisible());
    QVERIFY(!w.folderTree()->isVisible());
    QVERIFY(w.upperSwatch()->isVisible());
    QVERIFY(!w.nameBox()->isReadOnly());
    QVERIFY(!w.notesBox()->isReadOnly());

    w.selectTab(AirfoilWindow::Tab::Preview);
    QVERIFY(w.largePreview()->isVisible());
    QVERIFY(!w.toolbox()->isVisible());
    QVERIFY(!w.upperGrid()->isVisible());
    QVERIFY(w.nameBox()->isReadOnly());

    QSet<QString> tips;
    for (auto tool : {AirfoilWindow::Tool::GenerateNaca, AirfoilWindow::Tool::Save,
                      AirfoilWindow::Tool::PasteCoordinates, AirfoilWindow::Tool::Delete}) {
        QVERIFY(!w.toolButton(tool)->toolTip().isEmpty());
        tips.insert(w.toolButton(tool)->toolTip());
    }
    // Four tools put into a set and four entries left means no two tips are the same.
    QCOMPARE(tips.size(), 4);
}

// The window opens on the Folder setting, lists the coordinate files there, and keeps the tree's
// current index on that folder.
void TestAirfoilWindow::browsesAndFiltersAFolder()
{
    AirfoilWindow& w = *m_window;
    QCOMPARE(w.folder(), QDir::cleanPath(m_dir->path()));
    QCOMPARE(w.folderBox()->text(), QDir::cleanPath(m_dir->path()));
    // QTRY because the file model lists the folder in the background.
    QTRY_COMPARE(listed(w), (QStringList{"NACA2412.cor", "e387.dat", "naca0012.dat"}));
    QCOMPARE(w.folderTree()->currentIndex(), static_cast<QFileSystemModel*>(w.folderTree()->model())->index(m_dir->path()));

    // Typing narrows the list to names that begin with the text.
    QTest::keyClicks(w.filterBox(), "naca");
    QTRY_COMPARE(listed(w), (QStringList{"NACA2412.cor", "naca0012.dat"}));
    w.filterBox()->clear();
    QTRY_COMPARE(listed(w), (QStringList{"NACA2412.cor", "e387.dat", "naca0012.dat"}));

    // Clicking a file loads it and makes Delete available.
    const QModelIndex e387 = w.fileModel()->index(path("e387.dat"));
    w.fileList()->scrollTo(e387);
    // The row is scrolled into view first, so that its visualRect lies inside the viewport the
    // click goes to.
    QTest::mouseClick(w.fileList()->viewport(), Qt::LeftButton, {}, w.fileList()->visualRect(e387).center());
    QCOMPARE(w.nameBox()->text(), QStringLiteral("E387"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Mosarq Airfoils - E387"));
    // E387 holds five rows: three upper rows ending at the nose (1, 0.5, 0) and two lower rows.
    QCOMPARE(w.upperModel()->rowCount(), 3);
    QCOMPARE(w.lowerModel()->rowCount(), 2);
    QVERIFY(!w.toolboxPreview()->outline().isEmpty());
    QVERIFY(w.toolButton(AirfoilWindow::Tool::Delete)->isEnabled());

    // Another folder in the tree: its files, none selected.
    w.folderTree()->setCurrentIndex(static_cast<QFileSystemModel*>(w.folderTree()->model())->index(path("sub")));
    // Changing the tree's current index alone moves the browsed folder.
    QCOMPARE(w.folder(), QDir::cleanPath(path("sub")));
    QTRY_COMPARE(listed(w), QStringList());
    QVERIFY(!w.toolButton(AirfoilWindow::Tool::Delete)->isEnabled());
    QCOMPARE(w.nameBox()->text(), QStringLiteral("E387"));  // the airfoil stays
}

// Opening a file outside the browsed folder moves the browsing to the file's folder. It also
// clears a filter that would hide the file, and selects the file in the list.
void TestAirfoilWindow::loadFileShowsItsFolderAndRows()
{
    AirfoilWindow& w = *m_window;
    w.setFolder(path("sub"));
    // A filter of "e3" matches only e387.dat, so naca0012.dat would be hidden if the filter
    // stayed.
    QTest::keyClicks(w.filterBox(), "e3");  // hides the file about to be opened
    w.loadFile(path("naca0012.dat"));
    QCOMPARE(w.folder(), QDir::cleanPath(m_dir->path()));
    QCOMPARE(w.currentFile(), QFileInfo(path("naca0012.dat")).absoluteFilePath());
    QCOMPARE(w.nameBox()->text(), QStringLiteral("NACA 0012 short"));
    // The trailing line of the file, with a newline added.
    QCOMPARE(w.notesBox()->toPlainText(), QStringLiteral("from a test\n"));
    QCOMPARE(w.upperModel()->rowCount(), 3);
    QCOMPARE(rowOf(w.upperModel(), 0).y, QStringLiteral("0.00126"));
    QCOMPARE(rowOf(w.lowerModel(), 1).y, QStringLiteral("-0.00126"));
    QVERIFY(w.filterBox()->text().isEmpty());
    // QTRY because selecting the file has to wait for the new folder to be listed.
    QTRY_VERIFY(w.fileList()->currentIndex().isValid());
    QCOMPARE(w.fileModel()->fileName(w.fileList()->currentIndex()), QStringLiteral("naca0012.dat"));

    // A file that cannot be read: no rows, the reason in the status bar.
    w.loadFile(path("missing.dat"));
    // When the file cannot be read, the name falls back to the file's base name and the preview
    // has no outline.
    QCOMPARE(w.nameBox()->text(), QStringLiteral("missing"));
    QVERIFY(w.toolboxPreview()->outline().isEmpty());
}

// whenShown is armed before the click, because the click runs the dialog modally and only returns
// once the dialog closes.
void TestAirfoilWindow::nacaDialogGeneratesIntoTheTables()
{
    AirfoilWindow& w = *m_window;
    whenShown<NacaDialog>([](NacaDialog* d) {
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("NACA 4 Digit Airfoil"));
        QTest::keyClicks(d->codeBox(), "2412");
        QCOMPARE(d->codeBox()->text(), QStringLiteral("2412"));
        QTest::keyClick(d->codeBox(), Qt::Key_Return);
    });
    QTest::mouseClick(w.toolButton(AirfoilWindow::Tool::GenerateNaca), Qt::LeftButton);
    QCOMPARE(w.nameBox()->text(), QStringLiteral("NACA 2412"));
    QCOMPARE(w.notesBox()->toPlainText(), QStringLiteral("Generated by Mosarq."));
    // Each surface of the generated section has 201 rows.
    QCOMPARE(w.upperModel()->rowCount(), 201);
    QCOMPARE(w.lowerModel()->rowCount(), 201);
    // The grids show every row, not just the model.
    QCOMPARE(w.upperGrid()->verticalHeader()->count(), 201);
    QCOMPARE(w.lowerGrid()->verticalHeader()->count(), 201);
    QCOMPARE(rowOf(w.upperModel(), 0).x, QStringLiteral("1.000084"));
    QCOMPARE(rowOf(w.upperModel(), 0).y, QStringLiteral("0.001257"));
    QCOMPARE(rowOf(w.lowerModel(), 200).y, QStringLiteral("-0.001257"));
    // value(0) is the first line of the outline's upper surface, and it has one point per table
    // row.
    QCOMPARE(w.toolboxPreview()->outline().upper.value(0).size(), 201);

    // Cancel leaves everything as it was.
    whenShown<NacaDialog>([](NacaDialog* d) {
        QTest::keyClicks(d->codeBox(), "0012");
        // reject closes the dialog without taking the typed code.
        d->reject();
    });
    w.generateNaca();
    QCOMPARE(w.nameBox()->text(), QStringLiteral("NACA 2412"));
    QCOMPARE(rowOf(w.upperModel(), 0).x, QStringLiteral("1.000084"));

    // A code the equations refuse: a message, the tables unchanged.
    QVERIFY(!w.generateSection(QStringLiteral("NACA5"), QStringLiteral("29012")));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(w.nameBox()->text(), QStringLiteral("NACA 2412"));
}

// A dialog on its own, outside the window, with its own message hook, so the typing rules can be
// checked directly.
void TestAirfoilWindow::nacaDialogKeyRulesAndRefusal()
{
    NacaDialog d;
    QStringList messages;
    d.showMessage = [&](const QString& text) { messages << text; };
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));

    // Letters and the minus sign are dropped; the modified series add the dash.
    d.tabs()->setCurrentIndex(1);
    QCOMPARE(d.titleLabel()->text(), QStringLiteral("NACA Modified 4 Digit Airfoil"));
    // "0a0-12" becomes "0012-". The letter and the minus sign are dropped, and the dash is added
    // after the fourth digit.
    QTest::keyClicks(d.codeBox(), "0a0-12");
    QCOMPARE(d.codeBox()->text(), QStringLiteral("0012-"));
    // One Backspace removes the dash together with the digit before it: "0012-" becomes "001".
    QTest::keyClick(d.codeBox(), Qt::Key_Backspace);
    QCOMPARE(d.codeBox()->text(), QStringLiteral("001"));

    // Too short: the message, and the dialog stays open.
    QTest::keyClick(d.codeBox(), Qt::Key_Return);
    // "001" has three of the seven digits this series needs.
    QCOMPARE(messages, QStringList{QStringLiteral("The code requires 7 digits.")});
    QVERIFY(d.isVisible());
    // A refused Return leaves the result as Rejected.
    QCOMPARE(d.result(), int(QDialog::Rejected));

    // The 16 series starts from "16" and keeps it.
    d.tabs()->setCurrentIndex(4);
    // Tab 4 is the 16 series. Its "16" prefix cannot be erased, so typing "212" gives the
    // five-digit code 16212.
    QCOMPARE(d.codeBox()->text(), QStringLiteral("16"));
    QTest::keyClick(d.codeBox(), Qt::Key_Backspace);
    QCOMPARE(d.codeBox()->text(), QStringLiteral("16"));
    QTest::keyClicks(d.codeBox(), "212");
    QVERIFY(d.descriptionBox()->toPlainText().startsWith(QStringLiteral("Digits 1 & 2: Series designator \"16\".")));
    QTest::keyClick(d.codeBox(), Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.seriesKey(), QStringLiteral("NACA16"));
    QCOMPARE(d.code(), QStringLiteral("16212"));
}

// Edits made in the grid are stored in the model, formatted to five decimals, and drawn by the
// toolbox preview straight away.
void TestAirfoilWindow::gridEditsStoreAndThePreviewFollows()
{
    AirfoilWindow& w = *m_window;
    w.loadFile(path("naca0012.dat"));
    w.selectTab(AirfoilWindow::Tab::Edit);
    CoordinateGrid* grid = w.upperGrid();
    CoordinateTableModel* m = w.upperModel();
    grid->setFocus();

    // Typed on the grid: the edit starts with that key; Enter stores it
    // with five decimals and the preview moves the point.
    grid->setCurrentIndex(m->index(1, 1));
    const double before = w.toolboxPreview()->outline().upper.value(0).value(1).y();
    // The upper table's second row from the file is 0.5, 0.05294.
    QCOMPARE(before, 0.05294);
    typeOnGrid(grid, "0.1");
    pressEnter();
    // "0.1" is stored with five decimals as "0.10000".
    QCOMPARE(rowOf(m, 1).y, QStringLiteral("0.10000"));
    QCOMPARE(w.toolboxPreview()->outline().upper.value(0).value(1).y(), 0.1);

    // A minus sign in front is taken, a letter is not.
    grid->setCurrentIndex(m->index(2, 1));
    typeOnGrid(grid, "-0.0x1234");
    pressEnter();
    // "-0.0x1234" loses only the x: "-0.01234".
    QCOMPARE(rowOf(m, 2).y, QStringLiteral("-0.01234"));

    // Escape leaves the cell as it was.
    grid->setCurrentIndex(m->index(0, 0));
    typeOnGrid(grid, "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The cell keeps the file's text "1.0".
    QCOMPARE(rowOf(m, 0).x, QStringLiteral("1.0"));

    // Down stores and goes on editing the next cell; from the last X row on
    // to the first Y row. A cell only looked at keeps its text.
    grid->setCurrentIndex(m->index(1, 0));
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(grid->currentIndex(), m->index(2, 0));
    // Down from a cell that was only looked at keeps "0.5" as it was, without reformatting it.
    QCOMPARE(rowOf(m, 1).x, QStringLiteral("0.5"));
    QTest::keyClicks(QApplication::focusWidget(), "0.002");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // The typed "0.002" replaces the text and is stored as "0.00200".
    QCOMPARE(rowOf(m, 2).x, QStringLiteral("0.00200"));
    // Row 2 is the last X row, so Down moves on to row 0 of the Y column.
    QCOMPARE(grid->currentIndex(), m->index(0, 1));
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("0.00126"));
    // The whole text of the new editor is selected, so typing replaces it rather than adding to
    // it.
    QCOMPARE(box->selectedText(), QStringLiteral("0.00126"));

    // Leaving the Edit tab stores what is being typed.
    QTest::keyClicks(box, "0.003");
    w.selectTab(AirfoilWindow::Tab::Preview);
    // The typed "0.003" is stored as "0.00300" without Enter being pressed.
    QCOMPARE(rowOf(m, 0).y, QStringLiteral("0.00300"));
    QCOMPARE(w.largePreview()->outline().upper.value(0).value(0).y(), 0.003);
}

// The lower table starts with two rows: (0.5, -0.05294) and (1.0, -0.00126).
void TestAirfoilWindow::rowCommandsOfThePopUpMenu()
{
    AirfoilWindow& w = *m_window;
    w.loadFile(path("naca0012.dat"));
    w.selectTab(AirfoilWindow::Tab::Edit);
    CoordinateGrid* lower = w.lowerGrid();
    CoordinateTableModel* m = w.lowerModel();
    QCOMPARE(m->rowCount(), 2);

    lower->setCurrentIndex(m->index(1, 0));
    // Insert puts an empty row above the current row 1, so the 1.0 row moves down to row 2.
    lower->insertRowAction()->trigger();
    QCOMPARE(m->rowCount(), 3);
    QVERIFY(rowOf(m, 1) == AirfoilRow{});
    QCOMPARE(rowOf(m, 2).x, QStringLiteral("1.0"));
    // An empty row is no point yet: the joining point and the two points.
    QCOMPARE(w.toolboxPreview()->outline().lower.value(0).size(), 3);

    lower->setCurrentIndex(m->index(0, 0));
    // Deleting row 0 removes the 0.5 point. That leaves the empty row and the 1.0 row, so the
    // preview has 2 points: the joining point and 1.0.
    lower->deleteRowAction()->trigger();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(w.toolboxPreview()->outline().lower.value(0).size(), 2);

    lower->addRowAction()->trigger();
    QCOMPARE(m->rowCount(), 3);
    // Clear all leaves one empty row and no lower outline.
    lower->clearAllAction()->trigger();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(w.upperModel()->rowCount(), 3);  // the other table is not touched
    QVERIFY(w.toolboxPreview()->outline().lower.isEmpty());
    // The last remaining row is not deleted, so the count stays at 1.
    lower->deleteRowAction()->trigger();
    QCOMPARE(m->rowCount(), 1);
}

// Plain rows running over the nose are split there and named "pasteairfoil". A Lednicer block,
// with a name line, a count line and two runs from the nose, takes its name from the first line.
void TestAirfoilWindow::pasteSeligAndLednicer()
{
    AirfoilWindow& w = *m_window;
    QApplication::clipboard()->setText(QStringLiteral("1.0 0.0013\n0.5 0.05\n0 0\n0.5 -0.04\n1.0 -0.0013"));
    QTest::mouseClick(w.toolButton(AirfoilWindow::Tool::PasteCoordinates), Qt::LeftButton);
    QCOMPARE(w.nameBox()->text(), QStringLiteral("pasteairfoil"));
    QCOMPARE(w.upperModel()->rowCount(), 3);
    QCOMPARE(w.lowerModel()->rowCount(), 2);

    QApplication::clipboard()->setText(QStringLiteral("LEDNICER TEST\r\n3. 3.\r\n\r\n0 0\r\n0.5 0.06\r\n1 0.001\r\n\r\n"
                                                      "0 0\r\n0.5 -0.04\r\n1 -0.001\r\n"));
    w.pasteCoordinates();
    QCOMPARE(w.nameBox()->text(), QStringLiteral("LEDNICER TEST"));
    // The upper table holds two rows, yet the outline's upper line has three points starting at
    // the nose.
    QCOMPARE(w.upperModel()->rowCount(), 2);
    const AirfoilPlot::Outline o = w.toolboxPreview()->outline();
    QCOMPARE(o.upper.value(0), QPolygonF({{0, 0}, {0.5, 0.06}, {1, 0.001}}));
    QCOMPARE(o.lower.value(0), QPolygonF({{0, 0}, {0.5, -0.04}, {1, -0.001}}));

    // An empty clipboard shows one message and replaces nothing.
    QApplication::clipboard()->clear();
    w.pasteCoordinates();
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(w.nameBox()->text(), QStringLiteral("LEDNICER TEST"));
}

// chooseSaveFile stands in for the save dialog. The filter index picks the format, and a name
// without an extension gets the filter's extension.
void TestAirfoilWindow::savesEachFormatAndRemembersTheFolder()
{
    AirfoilWindow& w = *m_window;
    QVERIFY(w.generateSection(QStringLiteral("NACA4"), QStringLiteral("0012")));
    w.chordBox()->setText(QStringLiteral("10"));
    w.setUnit(Unit::Millimetre);
    QTemporaryDir out;
    QStringList suggestions;
    struct Case {
        int filter;
        const char* name;  // as typed: without an extension the filter's is added
        const char* written;
    };
    // Filters 0 to 3 are .dat, .dxf, .htm and .svg, as seen from the names written.
    const Case cases[] = {{0, "a", "a.dat"}, {1, "b.dxf", "b.dxf"}, {2, "c", "c.htm"}, {3, "d", "d.svg"}};
    for (const Case& c : cases) {
        // c is the loop's reference to the current case, and the hook is replaced on every pass,
        // so each save uses its own case.
        w.chooseSaveFile = [&](const QString& suggested, const QStringList& filters, QString* selected) {
            suggestions << suggested;
            *selected = filters.at(c.filter);
            return out.filePath(QString::fromLatin1(c.name));
        };
        QTest::mouseClick(w.toolButton(AirfoilWindow::Tool::Save), Qt::LeftButton);
        QVERIFY2(QFileInfo::exists(out.filePath(QString::fromLatin1(c.written))), c.written);
    }
    QVERIFY(m_messages.isEmpty());
    // The first suggestion is in the browsed folder, the later ones where
    // the last file went; the name is the airfoil's.
    QCOMPARE(suggestions.value(0), QDir(m_dir->path()).filePath("NACA 0012.dat"));
    QCOMPARE(suggestions.value(1), QDir(out.path()).filePath("NACA 0012.dat"));

    // Each surface of the generated 0012 has 201 rows, 402 in all.
    const Airfoil dat = AirfoilReader::loadDatFile(out.filePath("a.dat"));
    QCOMPARE(dat.name, QStringLiteral("NACA 0012"));
    QCOMPARE(dat.upper.size() + dat.lower.size(), 402);
    QCOMPARE(dat.upper.first().y, QStringLiteral("0.001260"));

    QFile dxf(out.filePath("b.dxf"));
    QVERIFY(dxf.open(QIODevice::ReadOnly));
    const QByteArray dxfText = dxf.readAll();
    QCOMPARE(dxfText.count("VERTEX\r\n"), 400);
    // DXF group codes 10 and 20 carry x and y. x = 1 × chord 10 and y = 0.001260 × 10 = 0.0126.
    QVERIFY(dxfText.contains(" 10\r\n10\r\n 20\r\n0.0126\r\n"));  // the first vertex at chord 10

    QFile vml(out.filePath("c.htm"));
    QVERIFY(vml.open(QIODevice::ReadOnly));
    QVERIFY(vml.readAll().contains("<v:polyline"));

    QSvgRenderer svg(out.filePath("d.svg"));
    QVERIFY(svg.isValid());
    QFile svgFile(out.filePath("d.svg"));
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    // The SVG width is the chord in the window's unit, here 10 mm.
    QVERIFY(svgFile.readAll().contains("width=\"10mm\""));

    // Cancelled: nothing written.
    w.chooseSaveFile = [](const QString&, const QStringList&, QString*) { return QString(); };
    w.save();
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 4);

    // A drawing needs a chord width.
    w.chordBox()->setText(QStringLiteral("x"));
    w.chooseSaveFile = [&](const QString&, const QStringList& filters, QString* selected) {
        *selected = filters.at(1);
        return out.filePath("e.dxf");
    };
    w.save();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(!QFileInfo::exists(out.filePath("e.dxf")));
}

// askYesNo stands in for the confirmation. The file is moved only on yes, and the loaded airfoil
// stays either way.
void TestAirfoilWindow::deleteAsksThenMovesToTheTrash()
{
    AirfoilWindow& w = *m_window;
    w.loadFile(path("e387.dat"));
    QTRY_VERIFY(w.toolButton(AirfoilWindow::Tool::Delete)->isEnabled());
    QStringList questions;
    w.askYesNo = [&](const QString& q) {
        questions << q;
        return false;
    };
    QTest::mouseClick(w.toolButton(AirfoilWindow::Tool::Delete), Qt::LeftButton);
    // The question quotes the file name and ends with a newline.
    QCOMPARE(questions, QStringList{QStringLiteral("Are you sure you want to delete \"e387.dat\"?\n")});
    QVERIFY(QFileInfo::exists(path("e387.dat")));

    w.askYesNo = [](const QString&) { return true; };
    w.deleteSelectedFile();
    QVERIFY(m_messages.isEmpty());
    QVERIFY(!QFileInfo::exists(path("e387.dat")));
    // In the trash, where it can be restored from.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    const QStringList trashed = QDir(trash).entryList({"e387*.dat"}, QDir::Files);
    QCOMPARE(trashed.size(), 1);
    // QTRY because the file model notices the removal in the background.
    QTRY_COMPARE(listed(w), (QStringList{"NACA2412.cor", "naca0012.dat"}));
    QVERIFY(!w.toolButton(AirfoilWindow::Tool::Delete)->isEnabled());
    QCOMPARE(w.nameBox()->text(), QStringLiteral("E387"));  // the airfoil stays
}

// At 600 dots per inch a 300 mm chord is 300 / 25.4 × 600 ≈ 7086.6, so the picture is 7087 pixels
// wide.
void TestAirfoilWindow::okPlacesThePictureAtTheChord()
{
    AirfoilWindow& w = *m_window;
    QVERIFY(w.generateSection(QStringLiteral("NACA4"), QStringLiteral("2412")));
    w.setUnit(Unit::Millimetre);
    w.setPrinterResolution(600);
    QSignalSpy placed(&w, &AirfoilWindow::placed);
    QSignalSpy closed(&w, &AirfoilWindow::closed);

    // A chord that is not a number: a message, the window stays.
    w.chordBox()->setText(QStringLiteral("."));
    // Return in the chord box acts as OK.
    QTest::keyClick(w.chordBox(), Qt::Key_Return);
    QCOMPARE(placed.count(), 0);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(w.isVisible());

    w.chordBox()->setText(QStringLiteral("300"));
    QTest::keyClick(w.chordBox(), Qt::Key_Return);
    QCOMPARE(placed.count(), 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!w.isVisible());
    // The placed signal carries the AirfoilPicture as its first argument.
    const auto p = placed.at(0).at(0).value<AirfoilPicture>();
    QCOMPARE(p.width, 300.0f);
    QCOMPARE(p.unit, Unit::Millimetre);
    QCOMPARE(p.name, QStringLiteral("NACA 2412"));
    QCOMPARE(p.picture.width(), 7087);
    // Only a successful OK stores the chord.
    QCOMPARE(Settings::read("Airfoil", "Chord"), QStringLiteral("300"));
}

// Colours, folder, unit and last file are stored for the next window, but a chord typed without OK
// is not.
void TestAirfoilWindow::settingsAreKept()
{
    AirfoilWindow& w = *m_window;
    w.loadFile(path("naca0012.dat"));
    // The lower colour becomes red. Choosing the upper colour's current value and then cancelling,
    // which gives an invalid colour, both leave the upper colour as it was.
    w.chooseColour = [](const QColor&) { return QColor(200, 0, 0); };
    w.chooseLowerColour();
    w.chooseColour = [](const QColor& current) { return current; };
    w.chooseUpperColour();
    w.chooseColour = [](const QColor&) { return QColor(); };  // cancelled
    w.chooseUpperColour();
    w.chordBox()->setText(QStringLiteral("250"));
    w.chooseSaveFile = nullptr;
    w.close();
    delete m_window;
    m_window = nullptr;

    // Written before makeWindow, because the new window reads the unit when it is made.
    Settings::write("Settings", "UnitOfMeasure", "mm");
    makeWindow();
    AirfoilWindow& again = *m_window;
    QCOMPARE(again.folder(), QDir::cleanPath(m_dir->path()));
    QCOMPARE(again.unitLabel()->text(), QStringLiteral("mm"));
    QCOMPARE(again.unit(), Unit::Millimetre);
    // The chord is kept by OK only.
    QCOMPARE(again.chordBox()->text(), QStringLiteral("10"));
    QCOMPARE(again.airfoil().lowerColour, Airfoil::refFromColour(QColor(200, 0, 0)));
    // The upper colour is still 0 after the unchanged choice and the cancel.
    QCOMPARE(again.airfoil().upperColour, 0u);
    // The last file is selected and loaded again.
    QCOMPARE(again.nameBox()->text(), QStringLiteral("NACA 0012 short"));
    // QTRY because the selection waits for the folder to be listed.
    QTRY_COMPARE(again.fileModel()->fileName(again.fileList()->currentIndex()), QStringLiteral("naca0012.dat"));
}

// QTEST_MAIN makes the application and runs every private slot in turn.
QTEST_MAIN(TestAirfoilWindow)
#include "test_airfoilwindow.moc"
