/*
 * Qt Test cases for MainWindow: first and stored placement, document tabs and titles, menu checks
 * backed by settings, opening by path, drop, the recent list and start-up handover, the DXF width
 * dialog, failure messages, lock scaling, print preview and data-folder registration. init runs
 * before every slot and leaves the settings at their defaults. Tests replace
 * MainWindow::showMessage, DocumentList::askSave and FileOpener::openExternally with recorders, so
 * no message box, save prompt or outside program blocks the run. Documents are either added
 * straight through documents() or opened from real files saved into a temporary folder.
 */
#include "TestEnv.h"
#include "app/DocumentController.h"
#include "app/DxfRasterizeDialog.h"
#include "app/FileOpener.h"
#include "app/MainWindow.h"
#include "core/RecentFiles.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "formats/OpenFailure.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ViewController.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <QMimeData>
#include <QUrl>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QTemporaryDir>
#include <QtTest>

using Answer = DocumentList::SaveAnswer;

// Each private slot is one test case; the static helpers build pictures and documents without
// reading files.
class TestMainWindow : public QObject {
    Q_OBJECT

    static QImage picture(int w = 96, int h = 48)
    {
        // Filled white so every pixel is set.
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        return img;
    }

    // The picture is set in the view before addDocument, because the new document takes the
    // picture that is shown (documentsGetTabsTitlesAndStatus checks that they share pixel data).
    // An empty name gives no path, which makes an Untitled document.
    static void addDocument(MainWindow& w, const QString& name, bool changed)
    {
        w.view()->setPicture(picture());
        w.documents().addDocument(name, name.isEmpty() ? QString() : "/plans/" + name);
        w.documents().current()->changed = changed;
    }

    // Physical sizes are read back from the view's scale, in the unit currently shown.
    static float scaleWidth(const MainWindow& w) { return w.view()->scale().physicalWidth(); }
    static float scaleHeight(const MainWindow& w) { return w.view()->scale().physicalHeight(); }

private slots:
    // Reloading after the file is removed makes the settings in memory match an absent file, so
    // every test starts from defaults.
    void init()
    {
        Settings::reload();
        QFile::remove(Settings::filePath());
        Settings::reload();
    }

    // Defaults: no tabs and no Close while empty, rulers on, crosshairs, crop marks and lock off,
    // sizes in inches.
    void startsEmptyWithDefaults()
    {
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Mosarq"));
        QVERIFY(!w.documentTabs()->isVisible());
        QVERIFY(!w.action(Command::Close)->isEnabled());
        QVERIFY(w.action(Command::ShowRulers)->isChecked());
        QVERIFY(!w.action(Command::ShowCrosshairs)->isChecked());
        QVERIFY(!w.action(Command::PrintCropMarks)->isChecked());
        QVERIFY(!w.action(Command::LockScaling)->isChecked());
        QCOMPARE(w.view()->scale().unit(), Unit::Inch);
    }

    // With no stored placement the window gets three quarters of the available screen, e.g. 1440 ×
    // 780 on 1920 × 1040. Centring is checked to within a pixel, since integer halving can leave
    // one margin a pixel larger.
    void firstStartTakesThreeQuartersOfTheScreenCentred()
    {
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect screen = w.screen()->availableGeometry();
        const QRect g = w.geometry();
        QCOMPARE(g.width(), screen.width() * 3 / 4);
        QCOMPARE(g.height(), screen.height() * 3 / 4);
        QVERIFY(qAbs(g.left() - screen.left() - (screen.right() - g.right())) <= 1);
        QVERIFY(qAbs(g.top() - screen.top() - (screen.bottom() - g.bottom())) <= 1);
    }

    // Placement is stored in twips, so each value is pixels times twips per pixel. At 15 twips per
    // pixel, MainLeft 450 restores to 30 pixels.
    void storedPlacementIsRestored()
    {
        const double tpp = Units::screenTwipsPerPixelX();
        Settings::writeNumber("Settings", "MainLeft", 30 * tpp);
        Settings::writeNumber("Settings", "MainTop", 40 * tpp);
        Settings::writeNumber("Settings", "MainWidth", 500 * tpp);
        Settings::writeNumber("Settings", "MainHeight", 300 * tpp);
        MainWindow w(QString{});
        QCOMPARE(w.geometry(), QRect(30, 40, 500, 300));
    }

    // Closing both untitled documents does not reset the counter, so the third new one is named
    // Untitled3.
    void documentsGetTabsTitlesAndStatus()
    {
        MainWindow w(QString{});
        w.show();
        addDocument(w, "", false);
        addDocument(w, "", false);
        w.documents().closeDocument();
        w.documents().closeDocument();
        QCOMPARE(w.windowTitle(), QString("Mosarq"));
        addDocument(w, "", false);
        QCOMPARE(w.documentTabs()->tabText(0), QString("Untitled3"));
        QCOMPARE(w.windowTitle(), QString("Mosarq - Untitled3"));
        QVERIFY(w.documentTabs()->isVisible());
        QVERIFY(w.action(Command::Close)->isEnabled());
        QVERIFY(w.view()->pictureView().statusText().startsWith("Resolution: X=96 Y=48      Size: X="));
        // The view and the document share one pixel buffer.
        QCOMPARE(w.view()->picture().constBits(), w.documents().current()->picture.constBits());
    }

    // setPhysicalSize applies to the current document, here a.png. The status rounds to two
    // decimals: 20.456 shows as 20.46 and 10.228 as 10.23.
    void selectingATabRestoresItsPictureAndSize()
    {
        MainWindow w(QString{});
        w.show();
        w.view()->setPicture(picture(200, 100));
        w.documents().addDocument("a.png", "/plans/a.png");
        w.documents().setPhysicalSize(20.456f, 10.228f);
        addDocument(w, "b.png", false);
        w.documentTabs()->setCurrentIndex(0);
        QCOMPARE(w.windowTitle(), QString("Mosarq - a.png"));
        QCOMPARE(w.view()->picture().width(), 200);
        QCOMPARE(scaleWidth(w), 20.456f);
        QCOMPARE(w.view()->pictureView().statusText(), QString("Resolution: X=200 Y=100      Size: X=20.46 in Y=10.23 in"));
    }

    // Closing the first tab, which has no left neighbour, selects b, the tab taking its place.
    // With b, c, d open and d closed, its left neighbour c is selected.
    void closeSelectsTheLeftNeighbour()
    {
        MainWindow w(QString{});
        w.show();
        for (const char* n : {"a", "b", "c"})
            addDocument(w, n, false);
        w.documentTabs()->setCurrentIndex(0);
        w.documents().closeDocument();
        QCOMPARE(w.windowTitle(), QString("Mosarq - b"));
        addDocument(w, "d", false);
        w.documents().closeDocument();
        QCOMPARE(w.windowTitle(), QString("Mosarq - c"));
        QCOMPARE(w.documentTabs()->count(), 2);
    }

    // askSave is called for each changed document in tab order. a answered No is closed without
    // saving; b answered Cancel stops the close, so b stays and close() returns false. The
    // placement is still written, in twips.
    void closingWithCancelKeepsRunningAndStoresPlacement()
    {
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        addDocument(w, "a", true);
        addDocument(w, "b", true);
        w.documentTabs()->setCurrentIndex(0);
        QStringList asked;
        w.documents().askSave = [&](const Document& d) {
            asked << d.name;
            return asked.size() == 1 ? Answer::No : Answer::Cancel;
        };
        w.move(200, 150);
        QVERIFY(!w.close());
        QCOMPARE(asked, QStringList({"a", "b"}));
        QVERIFY(w.isVisible());
        QCOMPARE(w.documentTabs()->count(), 1);
        QCOMPARE(w.windowTitle(), QString("Mosarq - b"));
        const double tpp = Units::screenTwipsPerPixelX();
        QCOMPARE(Settings::readNumber("Settings", "MainWidth", 0), w.geometry().width() * tpp);

        // Answering No to everything lets the close finish; WindowState "0" records a normal
        // window.
        w.documents().askSave = [](const Document&) { return Answer::No; };
        QVERIFY(w.close());
        QCOMPARE(Settings::read("Settings", "WindowState"), QString("0"));
    }

    // For a maximised window only WindowState "2" is written. MainWidth is written again after
    // maximising, so the check sees that close leaves it alone.
    void maximisedClosingStoresOnlyTheState()
    {
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Settings::write("Settings", "MainWidth", "1234");
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        Settings::write("Settings", "MainWidth", "1234");
        QVERIFY(w.close());
        QCOMPARE(Settings::read("Settings", "WindowState"), QString("2"));
        QCOMPARE(Settings::read("Settings", "MainWidth"), QString("1234"));
    }

    // "-1" and "True" both read as checked and "0" as unchecked. Checking PageNumbers writes
    // "True" at once.
    void menuChecksFollowTheSettings()
    {
        Settings::write("Settings", "CropMarks", "-1");
        Settings::write("Settings", "Rulers", "0");
        Settings::write("Settings", "Lock", "True");
        MainWindow w(QString{});
        QVERIFY(w.action(Command::PrintCropMarks)->isChecked());
        QVERIFY(!w.action(Command::ShowRulers)->isChecked());
        QVERIFY(w.action(Command::LockScaling)->isChecked());
        w.action(Command::PrintPageNumbers)->setChecked(true);
        QCOMPARE(Settings::read("Settings", "PageNumbers"), QString("True"));
    }

    // A path given to the constructor opens after the event loop starts, hence the QTRY wait. With
    // nothing measured, the size comes from screen resolution: at 15 twips per pixel, 300 × 15 /
    // 1440 = 3.125 in, shown as 79.375 mm.
    void openingAddsADocumentAndTheRecentEntry()
    {
        QTemporaryDir dir;
        const QString png = dir.path() + "/plan.png";
        QVERIFY(picture(300, 150).save(png));
        Settings::write("Settings", "UnitOfMeasure", "mm");
        MainWindow w(png);
        w.show();
        QTRY_COMPARE(w.windowTitle(), QString("Mosarq - plan.png"));
        QCOMPARE(w.documentTabs()->count(), 1);
        QCOMPARE(w.documentTabs()->tabToolTip(0), png);
        QCOMPARE(w.view()->picture().size(), QSize(300, 150));
        QVERIFY(w.view()->currentTool() == ViewController::Tool::Hand);
        // Nothing measured before: the screen-resolution size, in the unit shown.
        const float inches = static_cast<float>(300 * Units::screenTwipsPerPixelX() / 1440.0);
        QCOMPARE(w.view()->scale().unit(), Unit::Millimetre);
        QVERIFY(qAbs(scaleWidth(w) - inches * 25.4f) < 0.01f);
        const RecentFiles recent = RecentFiles::load();
        QCOMPARE(recent.at(1).path, png);
        QCOMPARE(recent.at(1).title, png); // not through the dialog: the whole path
    }

    // Two files are dropped; openDropped returns true, and the recent title is the full path.
    void droppedFileOpensAndIsListedByPath()
    {
        QTemporaryDir dir;
        const QString a = dir.path() + "/dropped.png", b = dir.path() + "/second.png";
        QVERIFY(picture().save(a));
        QVERIFY(picture().save(b));
        MainWindow w(QString{});
        w.show();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        // Only the first file of the drop opens.
        QVERIFY(w.fileOpener().openDropped(&data));
        QCOMPARE(w.documents().list().count(), 1);
        QCOMPARE(w.windowTitle(), QString("Mosarq - dropped.png"));
        QCOMPARE(RecentFiles::load().at(1).title, a);
    }

    // DXF files open through a modal width dialog. openFile blocks inside that dialog, so a
    // zero-delay timer queued beforehand finds the dialog once its event loop runs and answers it.
    void dxfAsksForTheWidthFirst()
    {
        QTemporaryDir dir;
        const QString dxf = dir.path() + "/rib.dxf";
        // A 100 x 50 drawing: one line corner to corner and a closing rectangle.
        QByteArray text = "0\nSECTION\n2\nENTITIES\n";
        // Appends one LINE entity as group-code and value pairs, start at codes 10/20 and end at
        // 11/21.
        auto line = [&](double x1, double y1, double x2, double y2) {
            text += QString("0\nLINE\n8\n0\n10\n%1\n20\n%2\n11\n%3\n21\n%4\n")
                        .arg(x1).arg(y1).arg(x2).arg(y2).toLatin1();
        };
        line(0, 0, 100, 50);
        line(0, 0, 100, 0);
        line(100, 0, 100, 50);
        line(100, 50, 0, 50);
        line(0, 50, 0, 0);
        text += "0\nENDSEC\n0\nEOF\n";
        QVERIFY(TestEnv::writeFile(dxf, text));

        MainWindow w(QString{});
        w.show();
        // Cancel: nothing opens and the title goes back.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<DxfRasterizeDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->cancelButton()->click();
        });
        w.fileOpener().openFile(dxf);
        QCOMPARE(w.documents().list().count(), 0);
        QCOMPARE(w.windowTitle(), QString("Mosarq"));

        // OK with 400 pixels: the picture is 400 wide, its height by the extents.
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<DxfRasterizeDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->widthEdit()->setText("400");
            d->okButton()->click();
        });
        w.fileOpener().openFile(dxf);
        QCOMPARE(w.documents().list().count(), 1);
        QCOMPARE(w.view()->picture().width(), 400);
        QVERIFY(qAbs(w.view()->picture().height() - 200) <= 1);
        QCOMPARE(w.windowTitle(), QString("Mosarq - rib.dxf"));
        QCOMPARE(Settings::read("Settings", "VectorWidth"), QString("400"));
    }

    // Each row gives a file name, its bytes, the reason whose message must be shown (None for no
    // message) and whether the path must enter the recent list. An empty name writes no file, so
    // the path is missing. The PDF and airfoil rows open no document yet count as handled and are
    // listed.
    void filesThatOpenNoDocument_data()
    {
        using OpenFailure::Reason;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reason"); // the message told, None for none
        QTest::addColumn<bool>("listed");
        QTest::newRow("unsupported") << "notes.xyz" << QByteArray("just some words") << int(Reason::UnknownFormat) << false;
        // Only ten bytes are written, which the opener must report as a truncated picture.
        QTest::newRow("corrupt png") << "broken.png" << QByteArray("\x89PNG\r\n\x1a\nxx", 10) << int(Reason::Truncated) << false;
        QTest::newRow("missing") << "" << QByteArray() << int(Reason::Missing) << false;
        QTest::newRow("folder") << "folder.png" << QByteArray() << int(Reason::Folder) << false;
        QTest::newRow("pdf") << "plan.pdf" << QByteArray("%PDF-1.4\n") << int(Reason::None) << true;
        QTest::newRow("airfoil") << "e387.dat" << QByteArray("E387\n1.0 0.0\n0.0 0.0\n") << int(Reason::None) << true;
    }

    void filesThatOpenNoDocument()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, reason);
        QFETCH(bool, listed);
        QTemporaryDir dir;
        // A missing file still needs a path, so gone.png is used and never created.
        const QString path = dir.path() + "/" + (name.isEmpty() ? QString("gone.png") : name);
        if (name == "folder.png")
            QVERIFY(QDir().mkdir(path));
        else if (!name.isEmpty())
            QVERIFY(TestEnv::writeFile(path, bytes));
        const QString shown = dir.path() + "/shown.png";
        QVERIFY(picture().save(shown));
        MainWindow w(QString{});
        w.show();
        QStringList messages, opened;
        w.showMessage = [&](const QString& title, const QString& text) { messages << title + ": " + text; };
        w.fileOpener().openExternally = [&](const QString& p) { opened << p; };
        // A picture is opened first, so the count staying 1 and the title staying put show that
        // the failed file changed nothing.
        w.fileOpener().openFile(shown);
        QCOMPARE(w.windowTitle(), QString("Mosarq - shown.png"));
        w.fileOpener().openFile(path);
        QCOMPARE(w.documents().list().count(), 1);
        QCOMPARE(RecentFiles::load().contains(path), listed);
        // The title names the picture shown, not the file that did not open.
        QCOMPARE(w.windowTitle(), QString("Mosarq - shown.png"));
        if (reason == int(OpenFailure::Reason::None)) {
            QVERIFY(messages.isEmpty());
        } else {
            // Messages are recorded as title plus text; the title is the program's name, and the
            // text must use the file name, not the folder path.
            const QString expected = OpenFailure::message(path, OpenFailure::Reason(reason));
            QCOMPARE(messages, QStringList{"Mosarq: " + expected});
            QVERIFY(!messages.first().contains(dir.path())); // the name, not the path
        }
        // A PDF is handed to the outside opener and remembered as the last PDF.
        if (name == "plan.pdf") {
            QCOMPARE(opened, QStringList{path});
            QCOMPARE(w.fileOpener().lastPdf(), path);
        }
    }

    // A quote in a file name is kept. The file without the quote has a different size, so opening
    // it by mistake would show 30 × 30.
    void namesKeepTheirQuotes()
    {
        QTemporaryDir dir;
        const QString quoted = dir.path() + "/plan\"A.png", stripped = dir.path() + "/planA.png";
        QVERIFY(picture(100, 50).save(quoted, "PNG"));
        QVERIFY(picture(30, 30).save(stripped, "PNG"));
        MainWindow w(QString{});
        w.show();
        w.fileOpener().openFile(quoted);
        QCOMPARE(w.documents().list().count(), 1);
        QCOMPARE(w.view()->picture().size(), QSize(100, 50));
        QCOMPARE(w.documentTabs()->tabToolTip(0), quoted);
        QCOMPARE(w.windowTitle(), QString("Mosarq - plan\"A.png"));
        QCOMPARE(RecentFiles::load().at(1).path, quoted);
    }

    // Paths passed to openWhenReady wait until the window is shown. Then the start-up file opens
    // first and the handed-over files follow in order, so the last one opened heads the recent
    // list and the start-up file is third.
    void startedFileOpensBeforeFilesHandedOverMeanwhile()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const char* n : {"started.png", "handed1.png", "handed2.png"}) {
            paths << dir.path() + "/" + n;
            QVERIFY(picture().save(paths.last()));
        }
        MainWindow w(paths[0]);
        // Handed over while the window is still starting.
        w.openWhenReady(paths[1]);
        w.openWhenReady(paths[2]);
        QCOMPARE(w.documents().list().count(), 0);
        w.show();
        QTRY_COMPARE(w.documents().list().count(), 3);
        QCOMPARE(w.documentTabs()->tabToolTip(0), paths[0]);
        QCOMPARE(w.documentTabs()->tabToolTip(1), paths[1]);
        QCOMPARE(w.documentTabs()->tabToolTip(2), paths[2]);
        QCOMPARE(w.windowTitle(), QString("Mosarq - handed2.png"));
        QCOMPARE(RecentFiles::load().at(1).path, paths[2]);
        QCOMPARE(RecentFiles::load().at(3).path, paths[0]);
    }

    // Recent slots count from 1. Opening slot 3 moves c to slot 1 and shifts a and b down one,
    // while d stays at slot 4.
    void recentEntryMovesUpWhenOpened()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const char* n : {"a.png", "b.png", "c.png", "d.png"}) {
            paths << dir.path() + "/" + n;
            QVERIFY(picture().save(paths.last()));
        }
        RecentFiles recent = RecentFiles::load();
        for (int i = 0; i < 4; ++i)
            recent.set(i + 1, {paths[i], QFileInfo(paths[i]).fileName()});
        recent.save();
        MainWindow w(QString{});
        w.show();
        w.fileOpener().openRecentFile(3);
        QCOMPARE(w.windowTitle(), QString("Mosarq - c.png"));
        const RecentFiles after = RecentFiles::load();
        QCOMPARE(after.at(1).path, paths[2]);
        QCOMPARE(after.at(2).path, paths[0]);
        QCOMPARE(after.at(3).path, paths[1]);
        QCOMPARE(after.at(4).path, paths[3]);
        // Opened again by path while listed: the list stays.
        w.fileOpener().openFile(paths[3]);
        QCOMPARE(RecentFiles::load().at(4).path, paths[3]);
    }

    // With Lock on, a newly opened picture takes the width of the previous document, and its
    // height follows its own proportion: 100 × 100 at width 40 gives height 40.
    void lockScalingCarriesTheWidthToTheNextFile()
    {
        QTemporaryDir dir;
        const QString a = dir.path() + "/a.png", b = dir.path() + "/b.png";
        QVERIFY(picture(400, 200).save(a));
        QVERIFY(picture(100, 100).save(b));
        Settings::writeBool("Settings", "Lock", true);
        MainWindow w(QString{});
        w.show();
        w.fileOpener().openFile(a);
        w.documents().setPhysicalSize(40.0f, 20.0f);
        w.fileOpener().openFile(b);
        QCOMPARE(w.documentTabs()->count(), 2);
        QCOMPARE(scaleWidth(w), 40.0f);
        QCOMPARE(scaleHeight(w), 40.0f); // the picture's own proportion
        // The first document keeps its own size.
        w.documentTabs()->setCurrentIndex(0);
        QCOMPARE(scaleWidth(w), 40.0f);
        QCOMPARE(scaleHeight(w), 20.0f);
    }

    // Print preview hides the menu bar and toolbar; closing it must bring back the bars, tabs,
    // physical size and zoom as they were.
    void closingThePreviewRestoresTheDocument()
    {
        MainWindow w(QString{});
        w.show();
        addDocument(w, "a.png", false);
        w.documents().setPhysicalSize(300.0f, 150.0f);
        const int zoom = w.view()->pictureView().zoomValue();
        w.showPrintPreview();
        QVERIFY(w.printPreviewShowing());
        QVERIFY(!w.view()->toolbar()->isVisible());
        QVERIFY(!w.menuBar()->isVisible());
        w.closePrintPreview();
        QVERIFY(w.menuBar()->isVisible());
        QVERIFY(!w.printPreviewShowing());
        QVERIFY(w.view()->toolbar()->isVisible());
        QVERIFY(w.documentTabs()->isVisible());
        QCOMPARE(scaleWidth(w), 300.0f);
        QCOMPARE(scaleHeight(w), 150.0f);
        QCOMPARE(w.view()->pictureView().zoomValue(), zoom);
        // Closing the window closes the preview first.
        w.showPrintPreview();
        QVERIFY(w.close());
        QVERIFY(!w.printPreviewShowing());
    }

    // Building the window registers the document type and a desktop entry under XDG_DATA_HOME,
    // possibly later, hence the QTRY wait.
    void planTypeIsRegisteredInTheDataFolder()
    {
        MainWindow w(QString{});
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        QTRY_VERIFY(QFile::exists(data + "/mime/packages/mosarq-document.xml"));
        QFile desktop(data + "/applications/mosarq.desktop");
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray text = desktop.readAll();
        QVERIFY(text.contains("MimeType=application/x-mosarq-document;"));
        QVERIFY(text.contains("%f"));
    }
};

// Creates the application object and runs every private slot, calling init before each.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
