/*
 * Tests RecentFilesWindow over a temporary files.txt of bar-separated lines. It checks which lines
 * become rows, how the notes popup follows the pointer after NotesHoverTracker's delay, how a
 * click reports a path and closes the window, and that the window's size is kept in the settings.
 * Each test rewrites the list and clears the settings. Real mouse moves are sent to the table's
 * viewport so the tracker sees them as hover events.
 */
#include "TestEnv.h"
#include "core/Settings.h"
#include "records/NotesHoverTracker.h"
#include "records/NotesPopup.h"
#include "records/RecentFilesModel.h"
#include "records/RecentFilesWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

class TestRecentFilesWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // m_dir is one temporary folder for the whole test object, and init rewrites this files.txt
    // inside it before each test.
    QString m_file;

    QPoint rowCentre(RecentFilesWindow& w, int row, int dx = 0)
    {
        // Viewport coordinates of the centre of a row's first cell, shifted right by dx so the
        // point stays in the same row.
        return w.table()->visualRect(w.model()->index(row, 0)).center() + QPoint(dx, 0);
    }

    void showWindow(RecentFilesWindow& w)
    {
        w.move(200, 150);
        w.resize(500, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The popup checks compare the active window, so the window must be active before any
        // hovering.
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
    }

private slots:
    void init()
    {
        QFile::remove(Settings::filePath());
        Settings::reload();
        m_file = m_dir.filePath("files.txt");
        // Five CRLF-ended lines; the one with an empty path and the one with only two fields do
        // not become rows, and the rest keep the file's order.
        QVERIFY(TestEnv::writeFile(m_file, "/plans/wing.png|12.|in|Spar 6 mm~Ribs 1.5 mm|0|0|Sans|9\r\n"
                                           "|3.|in|no path|0|0|Sans|9\r\n"
                                           "/plans/tail.png|300.|mm||0|0|Sans|9\r\n"
                                           "/plans/broken.png|3.\r\n"
                                           "/plans/fuselage.png|.5|in|x|0|0|Sans|9\r\n"));
    }

    void listsThePathsNewestFirst()
    {
        RecentFilesWindow w(m_file);
        QCOMPARE(w.model()->rowCount(), 3);
        QCOMPARE(w.model()->data(w.model()->index(0, 0)).toString(), QString("/plans/wing.png"));
        QCOMPARE(w.model()->data(w.model()->index(1, 0)).toString(), QString("/plans/tail.png"));
        QCOMPARE(w.model()->data(w.model()->index(2, 0)).toString(), QString("/plans/fuselage.png"));
        // Notes live in hidden column 1, with tildes turned into line breaks.
        QCOMPARE(w.model()->data(w.model()->index(0, 1)).toString(), QString("Spar 6 mm\nRibs 1.5 mm"));
        QCOMPARE(w.model()->headerData(0, Qt::Horizontal).toString(), QString("File"));
        QVERIFY(w.table()->isColumnHidden(1));
        // Of the two lines left out, only one is reported as a problem.
        QCOMPARE(w.problems().size(), 1);

        // A list file that does not exist is not a problem, only an empty list.
        RecentFilesWindow none(m_dir.filePath("missing/files.txt"));
        QCOMPARE(none.model()->rowCount(), 0);
        QVERIFY(none.problems().isEmpty());
    }

    void notesShowHalfASecondAfterThePointerRestsOnARow()
    {
        RecentFilesWindow w(m_file);
        showWindow(w);
        QWidget* viewport = w.table()->viewport();
        QElapsedTimer clock;
        QTest::mouseMove(viewport, rowCentre(w, 0));
        clock.start();
        // The tracker starts waiting once the pointer rests on a row; at 300 ms the popup must
        // still be hidden, and it appears no sooner than DelayMs, with 20 ms allowed for timer
        // jitter.
        QTRY_VERIFY_WITH_TIMEOUT(w.tracker()->waiting(), 1000);
        QTest::qWait(300);
        QVERIFY(!w.popup()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w.popup()->isVisible(), 2000);
        QVERIFY(clock.elapsed() >= NotesHoverTracker::DelayMs - 20);
        QCOMPARE(w.popup()->text(), QString("Spar 6 mm\nRibs 1.5 mm"));
        QCOMPARE(w.table()->currentIndex().row(), 0);
        // The popup sits 30 px left of and 15 px below the row centre, in global coordinates.
        const QPoint expected = viewport->mapToGlobal(rowCentre(w, 0)) + QPoint(-30, 15);
        QCOMPARE(w.popup()->pos(), expected);

        // It never takes the focus from the list.
        QVERIFY(w.popup()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(w.popup()->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!w.popup()->hasFocus());
        QCOMPARE(QApplication::activeWindow(), &w);

        // Moving within the row moves nothing.
        QTest::mouseMove(viewport, rowCentre(w, 0, 40));
        QTest::qWait(50);
        QVERIFY(w.popup()->isVisible());
        QCOMPARE(w.popup()->pos(), expected);

        // Another row hides it and starts over; its empty notes say so.
        QTest::mouseMove(viewport, rowCentre(w, 1));
        QTRY_VERIFY(!w.popup()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w.popup()->isVisible(), 2000);
        QCOMPARE(w.popup()->text(), QString("No notes for this file."));
        // Empty notes show a fixed message in a popup of minimum size.
        QCOMPARE(w.popup()->size(), QSize(NotesPopup::MinimumWidth, NotesPopup::MinimumHeight));

        // Leaving the rows hides it, and it stays hidden.
        QTest::mouseMove(viewport, QPoint(10, viewport->height() - 3));
        // A point three pixels above the viewport's bottom is expected to lie below the last of
        // the three rows.
        QTRY_VERIFY(!w.popup()->isVisible());
        // Waiting past the delay checks that no pending timer brings the popup back.
        QTest::qWait(NotesHoverTracker::DelayMs + 100);
        QVERIFY(!w.popup()->isVisible());
    }

    void aLongNoteWrapsAtHalfTheScreen()
    {
        NotesPopup popup;
        // A long note widens the popup to half the available screen width, with up to 40 px more
        // for margins, and wraps inside that width.
        const int half = QApplication::primaryScreen()->availableGeometry().width() / 2;
        popup.setText(QString("word ").repeated(400).trimmed());
        QVERIFY(popup.width() >= half);
        QVERIFY(popup.width() <= half + 40);
        QVERIFY(popup.findChild<QLabel*>("notesLabel")->wordWrap());
        QVERIFY(popup.height() > NotesPopup::MinimumHeight);
        // Short text brings the popup back to its minimum size and turns wrapping off again.
        popup.setText("short");
        QCOMPARE(popup.size(), QSize(NotesPopup::MinimumWidth, NotesPopup::MinimumHeight));
        QVERIFY(!popup.findChild<QLabel*>("notesLabel")->wordWrap());
    }

    void aClickOpensTheFileAndClosesTheWindow()
    {
        RecentFilesWindow w(m_file);
        showWindow(w);
        QSignalSpy chosen(&w, &RecentFilesWindow::fileChosen);
        // Hovering first starts the tracker, so the click must also cancel a popup that is
        // pending.
        QTest::mouseMove(w.table()->viewport(), rowCentre(w, 1));
        QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {}, rowCentre(w, 1));
        QCOMPARE(chosen.size(), 1);
        // The signal's only argument is the clicked row's path.
        QCOMPARE(chosen.first().first().toString(), QString("/plans/tail.png"));
        QVERIFY(!w.isVisible());
        QVERIFY(!w.popup()->isVisible());
        QTest::qWait(NotesHoverTracker::DelayMs + 100);
        QVERIFY(!w.popup()->isVisible());
    }

    void placementIsKeptInTheSettings()
    {
        {
            RecentFilesWindow w(m_file);
            showWindow(w);
            w.resize(610, 330);
            QTRY_COMPARE(w.size(), QSize(610, 330));
            w.close();
        }
        // Both values are read from the same settings file the window wrote when it closed.
        QVERIFY(!Settings::read("Settings", "RecentFilesWidth").isEmpty());
        QCOMPARE(Settings::read("Settings", "RecentFilesWindowState"), QString("0"));
        RecentFilesWindow again(m_file);
        QCOMPARE(again.size(), QSize(610, 330));
    }
};

QTEST_MAIN(TestRecentFilesWindow)
#include "test_recentfileswindow.moc"
