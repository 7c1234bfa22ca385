/*
 * Drives the picture commands through a real MainWindow. Each slot opens a plan with openPlan,
 * which puts the picture in the view, adds a document entry and measures it at 1000 units across.
 * The slot then triggers actions, or runs the editor directly, and checks what the view and
 * document list hold, the physical size the scale reports, the Undo and Redo text and enabled
 * state, and the changed flag. init() clears the settings file before every slot. The slots cover
 * commands that need a document, quarter turns, shortcuts in a focused text box, per-document
 * history, and chains of arbitrary edits.
 */
#include "EditFixtures.h"
#include "app/DocumentController.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "edit/PictureEditor.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/ScaleBox.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ViewController.h"

#include <QAction>
#include <QFile>
#include <QTabBar>
#include <QtTest>

using Answer = DocumentList::SaveAnswer;

// The picture commands in the main window: menus, toolbar, Undo and Redo,
// the changed mark and the physical size kept through edits.
class TestEditWiring : public QObject {
    Q_OBJECT

    // A plan opened from a file, measured at 1000 units across.
    static void openPlan(MainWindow& w, const QString& name, const QImage& picture)
    {
        w.view()->setPicture(picture);
        w.documents().addDocument(name, "/plans/" + name);
        // The height follows the picture's proportion: 300 x 200 pixels gives 1000 x 666.667.
        // setPhysicalSize takes no slot, so it is called after addDocument.
        w.documents().setPhysicalSize(1000.0f, float(1000.0 * picture.height() / picture.width()));
    }
    // Sizes are read from the view's scale, which is what the window shows, not from the document
    // record.
    static float width(const MainWindow& w) { return w.view()->scale().physicalWidth(); }
    static float height(const MainWindow& w) { return w.view()->scale().physicalHeight(); }

    // These are the commands that need an open picture. They are built once and shared by the
    // slots.
    static const QList<Command>& pictureCommands()
    {
        static const QList<Command> c = {Command::Invert,          Command::Greyscale,
                                         Command::Monochrome,      Command::BrightnessContrast,
                                         Command::RotateClockwise, Command::RotateCounterClockwise,
                                         Command::Rotate180,       Command::RotateArbitrary,
                                         Command::FlipHorizontal,  Command::FlipVertical,
                                         Command::ImageResolution, Command::Rescale};
        return c;
    }

private slots:
    void init()
    {
        Settings::reload();
        // The removal sits between two reloads, so every slot starts from default settings.
        QFile::remove(Settings::filePath());
        Settings::reload();
    }

    void commandsNeedADocument()
    {
        // The window starts without a document, which the disabled commands below depend on.
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (Command c : pictureCommands())
            QVERIFY2(!w.action(c)->isEnabled(), qPrintable(w.action(c)->text()));
        QVERIFY(!w.action(Command::Undo)->isEnabled());
        QCOMPARE(w.action(Command::Undo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(w.action(Command::Redo)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(w.action(Command::ImageResolution)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        QCOMPARE(w.action(Command::Rescale)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));

        openPlan(w, "a.png", EditFixtures::noise(300, 200, QImage::Format_RGB32));
        for (Command c : pictureCommands())
            QVERIFY2(w.action(c)->isEnabled(), qPrintable(w.action(c)->text()));
        // Opening a picture enables every picture command, but Undo stays off because the new
        // history is empty.
        QVERIFY(!w.action(Command::Undo)->isEnabled()); // nothing to undo yet

        // Closing the only document turns the picture commands and Undo off again.
        w.documents().closeDocument();
        QVERIFY(!w.action(Command::Invert)->isEnabled());
        QVERIFY(!w.action(Command::Undo)->isEnabled());
    }

    void quarterTurnKeepsTheSizeAndUndoComesBackClean()
    {
        MainWindow w(QString{});
        w.show();
        const QImage plan = EditFixtures::noise(300, 200, QImage::Format_RGB32);
        openPlan(w, "a.png", plan);
        QVERIFY(!w.documents().current()->changed);

        w.action(Command::RotateClockwise)->trigger();
        QCOMPARE(w.view()->picture().size(), QSize(200, 300));
        QCOMPARE(w.documents().current()->picture.size(), QSize(200, 300));
        // The plan measured 1000 across is 1000 tall now.
        QCOMPARE(height(w), 1000.0f);
        QCOMPARE(width(w), float(1000.0 * 200 / 300));
        QCOMPARE(w.documents().current()->scaleHeight, 1000.0f);
        QVERIFY(w.documents().current()->changed);
        // The Undo text names the pending step after the "&" accelerator.
        QCOMPARE(w.action(Command::Undo)->text(), QString("&Undo Rotate 90° CW"));
        QVERIFY(w.action(Command::Undo)->isEnabled());
        QVERIFY(w.view()->pictureView().statusText().startsWith("Resolution: X=200 Y=300"));

        w.action(Command::Undo)->trigger();
        // The same cache key shows that Undo restored the exact snapshot, not a copy turned back.
        QCOMPARE(w.view()->picture().cacheKey(), plan.cacheKey());
        QCOMPARE(width(w), 1000.0f);
        QVERIFY(!w.documents().current()->changed); // back to the file's state
        // With nothing left to undo, the text falls back to the bare "&Undo".
        QCOMPARE(w.action(Command::Undo)->text(), QString("&Undo"));
        w.action(Command::Redo)->trigger();
        QCOMPARE(w.view()->picture().size(), QSize(200, 300));
        QVERIFY(w.documents().current()->changed);

        // Saved now: that is the clean state; after an Undo, closing asks.
        w.documents().saveDocumentAs = [](Document&) { return true; };
        // The stubbed saveDocumentAs reports success without a dialog, and saving makes the
        // current state the clean one.
        w.action(Command::SaveAs)->trigger();
        QVERIFY(!w.documents().current()->changed);
        w.action(Command::Undo)->trigger();
        QVERIFY(w.documents().current()->changed);
        int asked = 0;
        w.documents().askSave = [&](const Document&) {
            ++asked;
            return Answer::No;
        };
        w.documents().closeDocument();
        // After an Undo past the saved state, closing asks exactly once. Answering No closes
        // without saving.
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
        w.action(Command::RotateCounterClockwise)->trigger();
        // The box shows the new width, as after opening.
        QCOMPARE(w.view()->scale().scaleText(), QString("666.667"));
        ScaleBox* box = w.view()->scale().scaleEdit();
        box->setFocus();
        // With the focus in the text box, Ctrl+Z still reaches the picture's Undo, and
        // Ctrl+Shift+Z its Redo.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.view()->picture().cacheKey(), plan.cacheKey());
        QCOMPARE(width(w), 1000.0f);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.view()->picture().size(), QSize(200, 300));
        QCOMPARE(height(w), 1000.0f);
    }

    void undoActsOnTheSelectedDocumentOnly()
    {
        MainWindow w(QString{});
        w.show();
        const QImage a = EditFixtures::noise(30, 20, QImage::Format_Grayscale8);
        const QImage b = EditFixtures::noise(40, 10, QImage::Format_RGB32);
        openPlan(w, "a.png", a);
        w.action(Command::Invert)->trigger();
        const qint64 inverted = w.view()->picture().cacheKey();
        openPlan(w, "b.png", b);
        // The newly opened b has an empty history, so Undo is off, and triggering it changes
        // neither b nor a's inverted picture.
        QVERIFY(!w.action(Command::Undo)->isEnabled());
        w.action(Command::Undo)->trigger(); // nothing happens to b, nor to a
        QCOMPARE(w.view()->picture().cacheKey(), b.cacheKey());
        QCOMPARE(w.documents().list().at(0).picture.cacheKey(), inverted);

        // Selecting a's tab makes a's history the active one, so Undo turns on again.
        w.documentTabs()->setCurrentIndex(0);
        QVERIFY(w.action(Command::Undo)->isEnabled());
        w.action(Command::Undo)->trigger();
        QCOMPARE(w.view()->picture().cacheKey(), a.cacheKey());
        QCOMPARE(w.documents().list().at(1).picture.cacheKey(), b.cacheKey());
        // Closing a document takes its history with it.
        w.documentTabs()->setCurrentIndex(1);
        w.documents().closeDocument();
        // Closing b removes its entry from the editor, leaving a alone.
        QCOMPARE(w.editor()->documents().size(), 1);
    }

    void arbitraryTurnMonochromeAndRescale()
    {
        MainWindow w(QString{});
        w.show();
        openPlan(w, "a.png", EditFixtures::noise(300, 200, QImage::Format_RGB888));
        const float perPixel = 1000.0f / 300;
        // A 1.5° turn grows the 300 x 200 canvas to 305 x 208 pixels. The length per pixel stays
        // at 1000 / 300, so the physical size grows with the canvas.
        QVERIFY(w.editor()->run(PictureEdit::rotate(1.5)));
        QCOMPARE(w.view()->picture().size(), QSize(305, 208));
        QVERIFY(qAbs(width(w) - 305 * perPixel) < 1e-3);
        QVERIFY(qAbs(height(w) - 208 * perPixel) < 1e-3);
        const float before = width(w);
        w.action(Command::Monochrome)->trigger();
        QCOMPARE(w.view()->picture().format(), QImage::Format_Mono);
        // Monochrome changes only the pixel format, so the physical width stays.
        QCOMPARE(width(w), before);
        QVERIFY(w.editor()->run(PictureEdit::rescale(1.5)));
        // Rescale multiplies the physical width by 1.5 and leaves the 1-bit pixels as they are.
        QVERIFY(qAbs(width(w) - before * 1.5f) < 1e-3);
        QCOMPARE(w.view()->picture().format(), QImage::Format_Mono);
        // Three steps back to the start.
        for (int i = 0; i < 3; ++i)
            w.action(Command::Undo)->trigger();
        // Three Undos walk back through rescale, monochrome and the turn, to the original pixels
        // and the 1000 width.
        QCOMPARE(w.view()->picture().size(), QSize(300, 200));
        QCOMPARE(width(w), 1000.0f);
    }
};

// QTEST_MAIN supplies the application and main(). The .moc include is needed because the Q_OBJECT
// class lives in this source file.
QTEST_MAIN(TestEditWiring)
#include "test_editwiring.moc"
