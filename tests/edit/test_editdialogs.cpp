/*
 * Drives four edit dialogs (rotation, tone, image size and rescale) through their real widgets
 * with Qt Test. Each dialog exposes its boxes, sliders and buttons and reports its outcome through
 * result, angleCcw or factor. The rotation dialog also has a showWarning hook that the test fills
 * to capture messages. init deletes the settings file before each test function, so the only
 * values a dialog can restore are those written earlier in the same test.
 */
#include "EditFixtures.h"
#include "core/Settings.h"
#include "edit/ImageSizeDialog.h"
#include "edit/RescaleDialog.h"
#include "edit/RotateDialog.h"
#include "edit/ToneDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

class TestEditDialogs : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QFile::remove(Settings::filePath());
        Settings::reload();
    }

    void rotateRefusesAFullTurnAndPreviews()
    {
        RotateDialog dlg(EditFixtures::noise(300, 200, QImage::Format_RGB32));
        QStringList warnings;
        // Warnings are collected here instead of being shown, so the test does not block on a
        // message box.
        dlg.showWarning = [&](const QString& w) { warnings << w; };
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.angleBox()->text(), QString("90"));
        QVERIFY(dlg.clockwiseButton()->isChecked());
        // A quarter turn: the preview stands upright.
        QVERIFY(dlg.previewImage().height() > dlg.previewImage().width());

        dlg.angleBox()->selectAll();
        // Letters and the minus are refused by the box, so only "360" arrives.
        QTest::keyClicks(dlg.angleBox(), "3a6-0");
        QCOMPARE(dlg.angleBox()->text(), QString("360"));
        dlg.okButton()->click();
        QCOMPARE(warnings, QStringList{"The rotation angle must be between 0 and 359.99."});
        // The box is clamped to the highest allowed value, the dialog stays open and no angle is
        // accepted.
        QCOMPARE(dlg.angleBox()->text(), QString("359.99"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.angleCcw(), 0.0);

        // 45 clockwise: the canvas of the preview grows on both sides.
        dlg.angleBox()->setText("45");
        const QSize turned = dlg.previewImage().size();
        // Any rectangle turned 45° has a square bounding box of (w + h) / √2 on each side, about
        // 354 for 300 x 200. The preview must be nearly square and wider than 200.
        QVERIFY(turned.width() > 250 * 0.8 && std::abs(turned.width() - turned.height()) <= 1);
        dlg.okButton()->click();
        QVERIFY(!dlg.isVisible());
        // Clockwise angles are reported counterclockwise: 360 − 45 = 315.
        QCOMPARE(dlg.angleCcw(), 315.0);
        QCOMPARE(Settings::read("Settings", "RotateAngle"), QString("45"));
        QCOMPARE(Settings::read("Settings", "RotateDirection"), QString("CW"));
    }

    void rotateCancelled()
    {
        RotateDialog dlg(EditFixtures::noise(30, 20, QImage::Format_Mono));
        dlg.show();
        dlg.counterClockwiseButton()->setChecked(true);
        dlg.angleBox()->setText("10");
        dlg.cancelButton()->click();
        // Cancel leaves the angle at 0 and stores nothing.
        QCOMPARE(dlg.angleCcw(), 0.0);
        QVERIFY(Settings::read("Settings", "RotateAngle").isEmpty());
    }

    void toneLivePreviewAndCancel()
    {
        // A plan large enough that a preview on the full picture would show.
        QImage plan(4000, 3000, QImage::Format_RGB32);
        plan.fill(qRgb(100, 100, 100));
        ToneDialog dlg(plan);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The preview is a downscaled copy, at most 480 wide, so moving a slider never reprocesses
        // the 4000 x 3000 picture.
        QVERIFY(dlg.previewImage().width() <= 480);
        QCOMPARE(qRed(dlg.previewImage().pixel(5, 5)), 100);

        dlg.slider(ToneDialog::Brightness)->setValue(20);
        QCOMPARE(dlg.box(ToneDialog::Brightness)->text(), QString("20"));
        // Brightness 20 lifts the grey from 100 to 120 as soon as the slider moves. The preview
        // must take under 50 ms.
        QCOMPARE(qRed(dlg.previewImage().pixel(5, 5)), 120); // live
        QVERIFY(dlg.lastPreviewNanoseconds() < 50'000'000);

        // Typing into a box moves its slider; the second minus is refused.
        QLineEdit* contrast = dlg.box(ToneDialog::Contrast);
        contrast->setFocus();
        contrast->selectAll();
        QTest::keyClicks(contrast, "--5");
        QCOMPARE(contrast->text(), QString("-5"));
        // The box drives its slider, so typing −5 moves it.
        QCOMPARE(dlg.slider(ToneDialog::Contrast)->value(), -5);

        dlg.cancelButton()->click();
        QVERIFY(!dlg.result().has_value());
        QVERIFY(Settings::read("Settings", "ToneBrightness").isEmpty());
        QCOMPARE(qRed(plan.pixel(5, 5)), 100); // the picture itself untouched
    }

    void toneAcceptedIsRemembered()
    {
        {
            ToneDialog dlg(EditFixtures::noise(60, 40, QImage::Format_Grayscale8));
            dlg.slider(ToneDialog::Gamma)->setValue(-50);
            dlg.okButton()->click();
            QVERIFY(dlg.result().has_value());
            // A gamma slider at −50 gives a gamma of 0.5.
            QCOMPARE(dlg.result()->gamma, 0.5);
        }
        ToneDialog next(EditFixtures::noise(60, 40, QImage::Format_Grayscale8));
        // The accepted value is read back from Settings by the next dialog, both in the slider and
        // in the box.
        QCOMPARE(next.slider(ToneDialog::Gamma)->value(), -50);
        QCOMPARE(next.box(ToneDialog::Gamma)->text(), QString("-50"));
        // OK without any change does nothing.
        next.slider(ToneDialog::Gamma)->setValue(0);
        next.okButton()->click();
        QVERIFY(!next.result().has_value());
    }

    void imageSizeBoxesFollowEachOther()
    {
        ImageSizeDialog dlg(QSize(2000, 1000), QSizeF(1000, 500), Unit::Millimetre);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.lockBox()->isChecked());
        dlg.widthBox()->selectAll();
        QTest::keyClicks(dlg.widthBox(), "1x0.00");
        // The pixel box accepts only digits: 'x' and '.' are dropped, leaving "1000". With the
        // lock on, the height follows at 1000 × 1000 / 2000 = 500.
        QCOMPARE(dlg.widthBox()->text(), QString("1000"));
        QCOMPARE(dlg.heightBox()->text(), QString("500"));
        dlg.heightUnitBox()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is sent by hand to run the
        // dialog's handler.
        emit dlg.heightUnitBox()->activated(1);
        QCOMPARE(dlg.heightBox()->text(), QString("50"));
        // Only the pixel count changes, so the physical size stays put: 1000 pixels over 1000 mm
        // is 1.00 pixels per mm.
        QVERIFY(dlg.resolutionLabel()->text().contains("stays 1000.00 × 500.00 mm"));
        QVERIFY(dlg.resolutionLabel()->text().contains("1.00 pixels per mm"));
        dlg.filterBox()->setCurrentIndex(3);
        emit dlg.filterBox()->activated(3);
        dlg.okButton()->click();
        QVERIFY(dlg.result().has_value());
        QCOMPARE(dlg.result()->size, QSize(1000, 500));
        QCOMPARE(dlg.result()->filter, ResampleFilter::BSpline);

        // Next time the filter is preselected.
        ImageSizeDialog next(QSize(10, 10), QSizeF(1, 1), Unit::Inch);
        // The filter accepted last time is restored from Settings.
        QCOMPARE(next.filterBox()->currentText(), QString("B-Spline"));
        next.widthBox()->setText("");
        // setText does not emit textEdited, so it is sent by hand. An empty width disables OK.
        emit next.widthBox()->textEdited("");
        QVERIFY(!next.okButton()->isEnabled());
        next.cancelButton()->click();
        QVERIFY(!next.result().has_value());
    }

    void rescaleSliderBoxAndPreview()
    {
        RescaleDialog dlg(EditFixtures::noise(300, 200, QImage::Format_RGB888), QSizeF(10.004, 6.68), Unit::Inch);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRectF hundred = dlg.previewRect();
        dlg.slider()->setValue(0);
        // 0 is below the slider's minimum, so both the slider and the box settle on 1 percent.
        QCOMPARE(dlg.percentBox()->text(), QString("1"));
        QCOMPARE(dlg.slider()->value(), 1);
        dlg.percentBox()->setText("150");
        QCOMPARE(dlg.slider()->value(), 150);
        // At 150 percent the preview rectangle is 1.5 times as wide and keeps the same center.
        QCOMPARE(dlg.previewRect().width(), hundred.width() * 1.5);
        QCOMPARE(dlg.previewRect().center(), hundred.center());
        // 10.004 × 1.5 = 15.006 shows as 15.01, and 6.68 × 1.5 = 10.02.
        QVERIFY(dlg.sizeLabel()->text().contains("15.01 × 10.02 in"));
        dlg.okButton()->click();
        QCOMPARE(dlg.factor(), 1.5);

        RescaleDialog next(EditFixtures::noise(30, 20, QImage::Format_Mono), QSizeF(3, 2), Unit::Inch);
        QCOMPARE(next.percentBox()->text(), QString("150")); // remembered
        next.cancelButton()->click();
        // Cancel gives a factor of 0, even though the remembered 150 is shown.
        QCOMPARE(next.factor(), 0.0);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEditDialogs)
#include "test_editdialogs.moc"
