// The airfoil window with the main window: coordinate files opened in the
// main window land in the airfoil window, OK puts the section on a new
// document at its chord, and the program started for the airfoil window
// alone ends with it unless a section is placed.
#include "TestEnv.h"
#include "airfoil/AirfoilWindow.h"
#include "airfoil/CoordinateTableModel.h"
#include "app/DocumentController.h"
#include "app/FileOpener.h"
#include "app/MainWindow.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ViewController.h"
#include "core/RecentFiles.h"
#include "core/Settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

// m_dir lives as long as the test object, so one folder serves every case, and init writes
// clarky.dat into it again before each case.
class TestAirfoilWiring : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(Settings::filePath());
        Settings::reload();
        QVERIFY(m_dir.isValid());
        QVERIFY(TestEnv::writeFile(m_dir.filePath("clarky.dat"), "CLARK Y\n1 0.0006\n0.5 0.09\n0 0\n0.5 -0.03\n1 0\n"));
    }

    // One row for each way a file can reach the main window.
    void coordinateFilesOpenInTheAirfoilWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("open") << "open";
        QTest::newRow("recent list") << "recent";
        QTest::newRow("drop") << "drop";
        QTest::newRow("command line") << "command line";
    }

    void coordinateFilesOpenInTheAirfoilWindow()
    {
        QFETCH(QString, how);
        const QString path = m_dir.filePath("clarky.dat");
        // Stored before the main window is made, so that its recent list contains the entry.
        if (how == "recent") {
            RecentFiles recent = RecentFiles::load();
            recent.add(path, "clarky.dat");
            recent.save();
        }
        // A path given to the constructor is opened as if it came from the command line.
        MainWindow w(how == "command line" ? path : QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (how == "open") {
            w.fileOpener().openFile(path);
        } else if (how == "recent") {
            w.fileOpener().openRecentFile(1);
        } else if (how == "drop") {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QVERIFY(w.fileOpener().openDropped(&data));
        }
        // QTRY because the airfoil window may appear only after events are processed.
        QTRY_VERIFY(w.airfoilWindow());
        AirfoilWindow* a = w.airfoilWindow();
        QTRY_VERIFY(a->isVisible());
        QCOMPARE(a->nameBox()->text(), QStringLiteral("CLARK Y"));
        QCOMPARE(a->windowTitle(), QStringLiteral("Mosarq Airfoils - CLARK Y"));
        QCOMPARE(a->upperModel()->rowCount(), 3);
        QCOMPARE(a->lowerModel()->rowCount(), 2);
        QCOMPARE(a->folder(), QDir::cleanPath(m_dir.path()));
        // No document: the file is no picture.
        QCOMPARE(w.documents().list().count(), 0);
        // Opening the file also records it in the recent list.
        QCOMPARE(RecentFiles::load().at(1).path, path);
    }

    void okPlacesTheSectionAtTheChordInTheMainWindowsUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("chord");
        QTest::addColumn<float>("width");
        QTest::newRow("mm") << "mm" << "300" << 300.0f;
        QTest::newRow("in") << "in" << "10" << 10.0f;
    }

    // The unit comes from the main window's settings, and the chord is typed in that unit.
    void okPlacesTheSectionAtTheChordInTheMainWindowsUnit()
    {
        QFETCH(QString, unit);
        QFETCH(QString, chord);
        QFETCH(float, width);
        Settings::write("Settings", "UnitOfMeasure", unit);
        MainWindow w{QString()};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showAirfoilWindow();
        AirfoilWindow* a = w.airfoilWindow();
        QVERIFY(a);
        QCOMPARE(a->unitLabel()->text(), unit);
        QVERIFY(a->generateSection("NACA4", "2412"));
        a->chordBox()->setText(chord);
        a->placeAirfoil();
        // OK closes the airfoil window and deletes it, so airfoilWindow() returns null.
        QTRY_VERIFY(!w.airfoilWindow());  // closed and gone
        QCOMPARE(w.documents().list().count(), 1);
        QCOMPARE(w.documentTabs()->tabText(0), QStringLiteral("NACA 2412"));
        QCOMPARE(w.view()->scale().unit(), Units::fromSymbol(unit));
        // The picture's whole width is the chord; the height follows the
        // picture's proportion.
        QCOMPARE(w.view()->scale().physicalWidth(), width);
        const QImage& picture = w.view()->picture();
        // At 600 dots per inch, 300 mm needs 300 / 25.4 × 600 ≈ 7087 pixels and 10 in needs 6000.
        // The minus 1 allows for rounding.
        QVERIFY(picture.width() >= qRound(width * (unit == "mm" ? 600 / 25.4 : 600)) - 1);
        QVERIFY(qAbs(w.view()->scale().physicalHeight() / w.view()->scale().physicalWidth() - double(picture.height()) / picture.width()) < 0.002);
        QCOMPARE(w.documents().current()->scaleWidth, width);
    }

    // As main() does for "/A": the main window made but hidden.
    void startedAloneEndsWithTheWindowUnlessOk()
    {
        {
            // The main window is made but never shown. Closing the airfoil window ends the event
            // loop with 0, while the guard would end it with 1 after ten seconds instead of
            // letting the test hang.
            MainWindow w{QString()};
            w.showAirfoilWindow();
            QVERIFY(!w.isVisible());
            QTimer::singleShot(0, w.airfoilWindow(), [&w] { w.airfoilWindow()->close(); });
            QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });  // guard
            QCOMPARE(QApplication::exec(), 0);  // the program ended
            QVERIFY(!w.isVisible());
            QCOMPARE(w.documents().list().count(), 0);
        }
        {
            // Placing a section shows the main window and keeps the program running, so only the
            // 300 ms timer ends the loop, with 2.
            MainWindow w{QString()};
            w.showAirfoilWindow();
            AirfoilWindow* a = w.airfoilWindow();
            QVERIFY(a->generateSection("NACA4", "0012"));
            bool endedEarly = true;
            QTimer::singleShot(0, a, [a] { a->placeAirfoil(); });
            QTimer::singleShot(300, qApp, [&] {
                endedEarly = false;
                QCoreApplication::exit(2);
            });
            QCOMPARE(QApplication::exec(), 2);  // still running after OK
            QVERIFY(!endedEarly);
            QVERIFY(w.isVisible());
            QCOMPARE(w.documents().list().count(), 1);
        }
    }

private:
    // Holds clarky.dat for every case.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestAirfoilWiring)
#include "test_airfoilwiring.moc"
