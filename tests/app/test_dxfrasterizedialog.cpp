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
        Settings::reload();
    }

    void loadsTheVectorSettings()
    {
        Settings::write("Settings", "VectorWidth", "1800");
        Settings::write("Settings", "VectorGreyscale", "1");
        DxfRasterizeDialog dlg;
        QCOMPARE(dlg.windowTitle(), QString("Rasterize"));
        QCOMPARE(dlg.txtdxfWidth->text(), QString("1800"));
        QCOMPARE(dlg.txtdxfHeight->text(), QString("3000"));
        QVERIFY(dlg.txtdxfHeight->isHidden());
        QVERIFY(dlg.chkGreyscale->isChecked());
        QVERIFY(dlg.rasterizeResult().cancelled);
        QVERIFY(dlg.cmdOK->isDefault());
    }

    void typingTakesDigitsOnlyAndFiveAtMost()
    {
        DxfRasterizeDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.txtdxfWidth->setFocus();
        dlg.txtdxfWidth->clear();
        QTest::keyClicks(dlg.txtdxfWidth, "1a2-3.4 56789");
        QCOMPARE(dlg.txtdxfWidth->text(), QString("12345"));
        QTest::keyClick(dlg.txtdxfWidth, Qt::Key_Backspace);
        QCOMPARE(dlg.txtdxfWidth->text(), QString("1234"));
    }

    void smallValuesBecomeTenOnLeavingTheBox()
    {
        DxfRasterizeDialog dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        dlg.txtdxfWidth->setFocus();
        dlg.txtdxfWidth->setText("5");
        dlg.chkGreyscale->setFocus();
        QCOMPARE(dlg.txtdxfWidth->text(), QString("10"));
    }

    void okStoresTheChoiceCancelDoesNot()
    {
        {
            DxfRasterizeDialog dlg;
            dlg.txtdxfWidth->setText("2400");
            dlg.chkGreyscale->setChecked(true);
            dlg.cmdOK->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QVERIFY(!dlg.rasterizeResult().cancelled);
            QCOMPARE(dlg.rasterizeResult().width(), 2400);
            QVERIFY(dlg.rasterizeResult().greyscale);
        }
        QCOMPARE(Settings::read("Settings", "VectorWidth"), QString("2400"));
        QCOMPARE(Settings::read("Settings", "VectorGreyscale"), QString("1"));
        {
            DxfRasterizeDialog dlg;
            dlg.txtdxfWidth->setText("777");
            dlg.cmdCancel->click();
            QVERIFY(dlg.rasterizeResult().cancelled);
        }
        QCOMPARE(Settings::read("Settings", "VectorWidth"), QString("2400"));
    }
};

QTEST_MAIN(TestDxfRasterizeDialog)
#include "test_dxfrasterizedialog.moc"
