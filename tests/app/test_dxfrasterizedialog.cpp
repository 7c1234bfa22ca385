/*
 * Tests the rasterize dialog against the stored settings. It must fill the width box and greyscale
 * box from the Settings section when it opens. It must filter what is typed in the width box,
 * raise small widths to ten when the box loses focus, and write the choice back only on OK. init
 * removes the settings file before each test, so values written by one test do not reach the next.
 * The tests that depend on focus or real key events show the dialog and wait for it to be exposed
 * first.
 */
#include "core/Settings.h"
#include "app/DxfRasterizeDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestDxfRasterizeDialog : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QFile::remove(Settings::filePath()); // a private home per test run
        // Reloading makes the in-memory settings forget what was read from the file before it was
        // removed.
        Settings::reload();
    }

    void loadsTheVectorSettings()
    {
        Settings::write("Settings", "VectorWidth", "1800");
        Settings::write("Settings", "VectorGreyscale", "1");
        DxfRasterizeDialog dlg;
        QCOMPARE(dlg.windowTitle(), QString("Rasterize"));
        QCOMPARE(dlg.widthEdit()->text(), QString("1800"));
        // No height was written, yet 3000 is shown, in a box that stays hidden.
        QCOMPARE(dlg.heightEdit()->text(), QString("3000"));
        QVERIFY(dlg.heightEdit()->isHidden());
        QVERIFY(dlg.greyscaleCheck()->isChecked());
        // Before any button is pressed, the result counts as cancelled.
        QVERIFY(dlg.rasterizeResult().cancelled);
        QVERIFY(dlg.okButton()->isDefault());
    }

    void typingTakesDigitsOnlyAndFiveAtMost()
    {
        DxfRasterizeDialog dlg;
        dlg.show();
        // Key clicks and focus changes need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.widthEdit()->setFocus();
        dlg.widthEdit()->clear();
        // Only digits are kept, and the box stops at five of them: of "1a2-3.4 56789" just 1, 2,
        // 3, 4 and 5 remain.
        QTest::keyClicks(dlg.widthEdit(), "1a2-3.4 56789");
        QCOMPARE(dlg.widthEdit()->text(), QString("12345"));
        QTest::keyClick(dlg.widthEdit(), Qt::Key_Backspace);
        QCOMPARE(dlg.widthEdit()->text(), QString("1234"));
    }

    void smallValuesBecomeTenOnLeavingTheBox()
    {
        DxfRasterizeDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The window is activated so that moving the focus below produces a real focus-out on the
        // width box.
        dlg.activateWindow();
        dlg.widthEdit()->setFocus();
        dlg.widthEdit()->setText("5");
        // Leaving the box is what turns 5 into 10.
        dlg.greyscaleCheck()->setFocus();
        QCOMPARE(dlg.widthEdit()->text(), QString("10"));
    }

    void okStoresTheChoiceCancelDoesNot()
    {
        {
            // Each dialog lives in its own block, and the stored values are checked after it has
            // been destroyed.
            DxfRasterizeDialog dlg;
            dlg.widthEdit()->setText("2400");
            dlg.greyscaleCheck()->setChecked(true);
            dlg.okButton()->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QVERIFY(!dlg.rasterizeResult().cancelled);
            QCOMPARE(dlg.rasterizeResult().width(), 2400);
            QVERIFY(dlg.rasterizeResult().greyscale);
        }
        QCOMPARE(Settings::read("Settings", "VectorWidth"), QString("2400"));
        QCOMPARE(Settings::read("Settings", "VectorGreyscale"), QString("1"));
        {
            DxfRasterizeDialog dlg;
            dlg.widthEdit()->setText("777");
            dlg.cancelButton()->click();
            QVERIFY(dlg.rasterizeResult().cancelled);
        }
        // The 777 typed before Cancel did not replace the 2400 stored by OK.
        QCOMPARE(Settings::read("Settings", "VectorWidth"), QString("2400"));
    }
};

QTEST_MAIN(TestDxfRasterizeDialog)
#include "test_dxfrasterizedialog.moc"
