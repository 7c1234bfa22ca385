#include "EditFixtures.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "edit/PictureEditor.h"
#include "view/widgets/ViewController.h"
#include "view/widgets/ViewWidgets.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QToolBar>
#include <QUndoGroup>
#include <QtTest>

using Answer = DocumentList::SaveAnswer;

// The picture commands in the main window: menus, toolbar, Undo and Redo,
// the changed mark and the physical size kept through edits.
class TestEditWiring : public QObject {
    Q_OBJECT

    // A plan opened from a file, 300 x 200 pixels, measured at 1000 x 666.7 mm.
    static void openPlan(MainWindow& w, const QString& name, const QImage& picture)
    {
        w.setWorkingPicture(picture);
        QString n = name;
        w.loadTab(n, "/plans/" + name);
        w.setPhysicalSize(1000.0f, float(1000.0 * picture.height() / picture.width()));
    }

private slots:
    void init()
    {
        Settings::reload();
        QFile::remove(Settings::filePath());
        Settings::reload();
    }

    void commandsNeedADocument()
    {
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList captions = {"&Invert", "&Greyscale", "&Monochrome", "&Brightness/Contrast...",
                                      "Rotate &90° CW", "Rotate 9&0° CCW", "Rotate 1&80°", "Rotate &Arbitrary...",
                                      "Flip &Horizontal", "Flip &Vertical", "Image &Resolution...", "Re&scale..."};
        for (const QString& c : captions) {
            QVERIFY2(w.action(c), qPrintable(c));
            QVERIFY2(!w.action(c)->isEnabled(), qPrintable(c));
        }
        QVERIFY(!w.action("&Undo")->isEnabled());
        QVERIFY(!w.view()->toolbarAction("Rescale")->isEnabled());
        QCOMPARE(w.action("&Undo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(w.action("&Redo")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(w.action("Image &Resolution...")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        QCOMPARE(w.action("Re&scale...")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));

        openPlan(w, "a.png", EditFixtures::noise(300, 200, QImage::Format_RGB32));
        for (const QString& c : captions)
            QVERIFY2(w.action(c)->isEnabled(), qPrintable(c));
        QVERIFY(w.view()->toolbarAction("Rescale")->isEnabled());
        QVERIFY(!w.action("&Undo")->isEnabled()); // nothing to undo yet

        w.mnuFileCloseClick();
        QVERIFY(!w.action("&Invert")->isEnabled());
        QVERIFY(!w.action("&Undo")->isEnabled());
    }

    void quarterTurnKeepsTheSizeAndUndoComesBackClean()
    {
        MainWindow w(QString{});
        w.show();
        const QImage plan = EditFixtures::noise(300, 200, QImage::Format_RGB32);
        openPlan(w, "a.png", plan);
        QVERIFY(!w.documents().current()->changed);

        w.action("Rotate &90° CW")->trigger();
        QCOMPARE(w.workingPicture().size(), QSize(200, 300));
        QCOMPARE(w.documents().current()->picture.size(), QSize(200, 300));
        // The plan measured 1000 mm across is 1000 mm tall now.
        QCOMPARE(w.scaleHeight(), 1000.0f);
        QCOMPARE(w.scaleWidth(), float(1000.0 * 200 / 300));
        QCOMPARE(w.documents().current()->scaleHeight, 1000.0f);
        QVERIFY(w.documents().current()->changed);
        QCOMPARE(w.action("&Undo")->text(), QString("&Undo Rotate 90° CW"));
        QVERIFY(w.statusTextValue().startsWith("Resolution: X=200 Y=300"));

        w.action("&Undo")->trigger();
        QCOMPARE(w.workingPicture().cacheKey(), plan.cacheKey());
        QCOMPARE(w.scaleWidth(), 1000.0f);
        QVERIFY(!w.documents().current()->changed); // back to the file's state
        w.action("&Redo")->trigger();
        QCOMPARE(w.workingPicture().size(), QSize(200, 300));
        QVERIFY(w.documents().current()->changed);

        // Saved now: closing asks nothing; after an Undo it asks.
        w.saveDocumentAs = [](Document&) { return true; };
        w.action("&Save As...")->trigger();
        QVERIFY(!w.documents().current()->changed);
        w.action("&Undo")->trigger();
        QVERIFY(w.documents().current()->changed);
        int asked = 0;
        w.askSave = [&](const Document&) {
            ++asked;
            return Answer::No;
        };
        w.mnuFileCloseClick();
        QCOMPARE(asked, 1);
    }

    void ctrlZInTheScaleBoxUndoesThePicture()
    {
        MainWindow w(QString{});
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QImage plan = EditFixtures::noise(300, 200, QImage::Format_RGB32);
        openPlan(w, "a.png", plan);
        w.action("Rotate 9&0° CCW")->trigger();
        // The box shows the new width, as after opening.
        QCOMPARE(w.view()->scaleText(), QString("666.667"));
        QLineEdit* box = w.view()->scaleTextBox();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.workingPicture().cacheKey(), plan.cacheKey());
        QCOMPARE(w.scaleWidth(), 1000.0f);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.workingPicture().size(), QSize(200, 300));
        QCOMPARE(w.scaleHeight(), 1000.0f);
    }

    void undoActsOnTheSelectedDocumentOnly()
    {
        MainWindow w(QString{});
        w.show();
        const QImage a = EditFixtures::noise(30, 20, QImage::Format_Grayscale8);
        const QImage b = EditFixtures::noise(40, 10, QImage::Format_RGB32);
        openPlan(w, "a.png", a);
        w.action("&Invert")->trigger();
        const qint64 inverted = w.workingPicture().cacheKey();
        openPlan(w, "b.png", b);
        QVERIFY(!w.action("&Undo")->isEnabled());
        w.action("&Undo")->trigger(); // nothing happens to b, nor to a
        QCOMPARE(w.workingPicture().cacheKey(), b.cacheKey());
        QCOMPARE(w.documents().at(0).picture.cacheKey(), inverted);

        w.tabs()->setCurrentIndex(0);
        QVERIFY(w.action("&Undo")->isEnabled());
        w.action("&Undo")->trigger();
        QCOMPARE(w.workingPicture().cacheKey(), a.cacheKey());
        QCOMPARE(w.documents().at(1).picture.cacheKey(), b.cacheKey());
        // Closing a document takes its history with it.
        w.tabs()->setCurrentIndex(1);
        w.closeCurrentTab();
        QCOMPARE(w.editor()->documents().size(), 1);
    }

    void arbitraryTurnMonochromeAndRescale()
    {
        MainWindow w(QString{});
        w.show();
        openPlan(w, "a.png", EditFixtures::noise(300, 200, QImage::Format_RGB888));
        const float perPixel = 1000.0f / 300;
        QVERIFY(w.editor()->run(PictureEdit::rotate(1.5)));
        QCOMPARE(w.workingPicture().size(), QSize(305, 208));
        QVERIFY(qAbs(w.scaleWidth() - 305 * perPixel) < 1e-3);
        QVERIFY(qAbs(w.scaleHeight() - 208 * perPixel) < 1e-3);
        const float width = w.scaleWidth();
        w.action("&Monochrome")->trigger();
        QCOMPARE(w.workingPicture().format(), QImage::Format_Mono);
        QCOMPARE(w.scaleWidth(), width);
        QVERIFY(w.editor()->run(PictureEdit::rescale(1.5)));
        QVERIFY(qAbs(w.scaleWidth() - width * 1.5f) < 1e-3);
        QCOMPARE(w.workingPicture().format(), QImage::Format_Mono);
        // Three steps back to the start.
        for (int i = 0; i < 3; ++i)
            w.action("&Undo")->trigger();
        QCOMPARE(w.workingPicture().size(), QSize(300, 200));
        QCOMPARE(w.scaleWidth(), 1000.0f);
    }
};

QTEST_MAIN(TestEditWiring)
#include "test_editwiring.moc"
