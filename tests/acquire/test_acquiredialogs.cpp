// The acquisition windows driven as a user would: Insert PDF Page, Select
// Source and Scan, with real PDFs and SANE's test backend; the settings
// they remember; screen capture.
#include "PdfFixture.h"
#include "SaneFixture.h"
#include "acquire/AcquireCommands.h"
#include "acquire/AcquireJob.h"
#include "acquire/AcquireSettings.h"
#include "acquire/InsertPdfPageDialog.h"
#include "acquire/ScanDialog.h"
#include "acquire/ScreenCapture.h"
#include "acquire/SelectSourceDialog.h"
#include "core/Settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using PdfFixture::PtPerMm;

namespace {
// Page of the given size in millimetres; without content it is blank.
PdfFixture::Page mmPage(double wMm, double hMm, const QByteArray& content = {})
{
    PdfFixture::Page p;
    p.widthPt = wMm * PtPerMm;
    p.heightPt = hMm * PtPerMm;
    p.content = content;
    return p;
}

// Scans in grey and stops at the first pixel darker than 100; an empty image gives false.
bool hasDarkPixel(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] < 100)
                return true;
    return false;
}
}

class TestAcquireDialogs : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The settings file is removed before the reload, so each case starts from defaults
        // instead of cached values.
        QFile::remove(Settings::filePath());
        Settings::reload();
    }

    void remembersWithinLimits()
    {
        QCOMPARE(AcquireSettings::pdfResolution(), 300.0);
        // Asked and kept resolutions: 600 is kept, 5 is raised to 10, 5000 is cut to 1200, and NaN
        // falls back to the default 300.
        const struct {
            double asked, kept;
        } cases[] = {{600, 600}, {5, 10}, {5000, 1200}, {qQNaN(), 300}};
        for (const auto& c : cases) {
            AcquireSettings::setPdfResolution(c.asked);
            QCOMPARE(AcquireSettings::pdfResolution(), c.kept);
        }
        // A stored value that is not a number also reads back as 300.
        Settings::write(QStringLiteral("Settings"), QStringLiteral("PdfResolution"), QStringLiteral("lots"));
        QCOMPARE(AcquireSettings::pdfResolution(), 300.0);
        // Sizes drop needless decimals: 594 rather than 594.0, but 215.9 is kept.
        QCOMPARE(AcquireSettings::sizeText(QSizeF(215.9, 279.4), Unit::Millimetre), QStringLiteral("215.9 x 279.4 mm"));
        QCOMPARE(AcquireSettings::sizeText(QSizeF(594, 841), Unit::Millimetre), QStringLiteral("594 x 841 mm"));
        QCOMPARE(AcquireSettings::sizeText(QSizeF(8.5, 11), Unit::Inch), QStringLiteral("8.5 x 11 in"));
    }

    // Pages with their sizes in the window's unit and their thumbnails, the
    // resolution and what it makes of the page, and what OK remembers.
    void insertPdfPageChoosesPageAndResolution()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.pdf"));
        // Three pages: A4 portrait, a 594 x 420 mm page wholly covered by one black box, and 100 x
        // 50 mm.
        QVERIFY(PdfFixture::write(path, PdfFixture::build({mmPage(210, 297), mmPage(594, 420, PdfFixture::boxContent(420, 0, 0, 594, 420)),
                                                           mmPage(100, 50)})));
        {
            InsertPdfPageDialog dlg(Unit::Millimetre);
            // Before setPdf nothing is listed and OK stays disabled.
            QCOMPARE(dlg.pageCount(), 0);  // nothing opened yet
            auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QVERIFY(!ok->isEnabled());
            QVERIFY(dlg.setPdf(path));
            auto* list = dlg.findChild<QListWidget*>(QStringLiteral("pages"));
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->item(1)->text(), QStringLiteral("Page 2\n594 x 420 mm"));
            QCOMPARE(dlg.pageNumber(), 1);
            QCOMPARE(dlg.dpi(), 300.0);
            // Page 2 is black all over: its thumbnail, once drawn, shows it.
            QTRY_VERIFY(hasDarkPixel(list->item(1)->icon().pixmap(128).toImage()));
            dlg.setPageNumber(2);
            dlg.setDpi(100);
            // 594 mm at 100 dpi is 594 / 25.4 * 100 = 2338.6, so 2339; 420 mm gives 1653.5, so
            // 1654.
            QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("pixelSize"))->text(), QStringLiteral("2339 x 1654 pixels"));
            auto* dpiBox = dlg.findChild<QSpinBox*>(QStringLiteral("dpi"));
            // The spin box stops at 1200, the same limit the settings keep.
            QCOMPARE(dpiBox->maximum(), 1200);
            QVERIFY(ok->isEnabled());
            ok->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(dlg.pageNumber(), 2);
        }
        // Checked after the dialog is destroyed, so these are the values OK stored.
        QCOMPARE(AcquireSettings::lastPdf(), path);
        QCOMPARE(AcquireSettings::pdfResolution(), 100.0);
        // Next time: the same PDF and resolution, sizes in inches for a
        // window in inches.
        InsertPdfPageDialog again(Unit::Inch);
        QCOMPARE(again.pdfPath(), path);
        QCOMPARE(again.dpi(), 100.0);
        // 100 mm is 3.937 in, shown as 3.94; 50 mm is 1.969 in, shown as 1.97.
        QCOMPARE(again.findChild<QListWidget*>()->item(2)->text(), QStringLiteral("Page 3\n3.94 x 1.97 in"));
    }

    void insertPdfPageRefusesProtectedPdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("secret.pdf"));
        QVERIFY(PdfFixture::write(path, PdfFixture::buildLocked({mmPage(210, 297)})));
        InsertPdfPageDialog dlg(Unit::Millimetre);
        // The locked file cannot be opened without its password, so setPdf fails.
        QVERIFY(!dlg.setPdf(path));
        QVERIFY(dlg.errorText().contains(QLatin1String("protected by a password")));
        QCOMPARE(dlg.findChild<QListWidget*>()->count(), 0);
        QVERIFY(!dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        // accept with nothing loaded still leaves the dialog Rejected, and nothing is remembered.
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(AcquireSettings::lastPdf().isEmpty());
    }

    void selectSourceListsAndRemembers()
    {
        {
            // The default dll.conf names only the test backend, which gives test:0 and test:1.
            SaneConfig config;
            SelectSourceDialog dlg;
            QSignalSpy listed(&dlg, &SelectSourceDialog::devicesListed);
            // Devices are listed in the background; the case waits up to 10 s for the signal.
            QVERIFY(listed.wait(10000));
            QCOMPARE(dlg.devices().size(), 2);
            QCOMPARE(dlg.deviceName(), QStringLiteral("test:0"));
            dlg.setDeviceName(QStringLiteral("test:1"));
            dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(AcquireSettings::scanDevice(), QStringLiteral("test:1"));
        }
        {
            // Remembered the next time.
            SaneConfig config;
            SelectSourceDialog dlg;
            QSignalSpy listed(&dlg, &SelectSourceDialog::devicesListed);
            QVERIFY(listed.wait(10000));
            QCOMPARE(dlg.deviceName(), QStringLiteral("test:1"));
        }
        {
            // An empty backend list leaves no device, so the status explains this and OK stays
            // disabled.
            SaneConfig config("");
            SelectSourceDialog dlg;
            QSignalSpy listed(&dlg, &SelectSourceDialog::devicesListed);
            QVERIFY(listed.wait(10000));
            QVERIFY(dlg.statusText().startsWith(QLatin1String("No scanner or camera was found.")));
            QVERIFY(!dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        }
    }

    // A scan through the dialog: the device's modes under plain names, the
    // area in the window's unit, and a picture whose physical size is its
    // pixels over the resolution.
    void scanThroughTheDialog_data()
    {
        QTest::addColumn<Unit>("unit");
        QTest::addColumn<QRectF>("area");  // in the unit
        QTest::newRow("mm") << Unit::Millimetre << QRectF(10, 20, 50, 40);
        QTest::newRow("in") << Unit::Inch << QRectF(0.5, 0.5, 2, 1.5);
    }
    void scanThroughTheDialog()
    {
        QFETCH(Unit, unit);
        QFETCH(QRectF, area);
        // test.conf selects the backend's Grid picture.
        SaneConfig config("test\n", "test-picture \"Grid\"\n");
        ScanDialog dlg(unit);
        QSignalSpy ready(&dlg, &ScanDialog::ready);
        // Waits for both the ready signal and the end of the busy state.
        QTRY_VERIFY_WITH_TIMEOUT(!ready.isEmpty() && !dlg.isBusy(), 10000);
        QCOMPARE(dlg.deviceName(), QStringLiteral("test:0"));
        auto* mode = dlg.findChild<QComboBox*>(QStringLiteral("mode"));
        // The list shows Grey and Colour, while setMode below takes the device's own name, Gray.
        QCOMPARE(mode->itemText(0), QStringLiteral("Grey"));
        QCOMPARE(mode->itemText(1), QStringLiteral("Colour"));
        // The full glass to start with.
        const double k = Units::unitsPerInch(unit) / 25.4;
        QCOMPARE(dlg.findChild<QDoubleSpinBox*>(QStringLiteral("width"))->value(), std::round(200 * k * 100) / 100);

        // The backend's own value lies outside its range: 300 dpi instead.
        QCOMPARE(dlg.settings().resolution, 300.0);
        dlg.setMode(QStringLiteral("Gray"));
        dlg.setResolution(100);
        dlg.setArea(area);
        QSignalSpy finished(&dlg, &ScanDialog::scanFinished);
        dlg.findChild<QPushButton*>(QStringLiteral("scan"))->click();
        QVERIFY(dlg.isScanning());
        QVERIFY(finished.wait(20000));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const AcquiredPicture picture = dlg.picture();
        QVERIFY(picture.isValid());
        QVERIFY(picture.name.isEmpty());
        QCOMPARE(picture.unit, unit);
        // The area converted to inches times 100 dpi, truncated; the mm row's 50 mm gives 50 /
        // 25.4 * 100 = 196.85, so 196 pixels.
        QCOMPARE(picture.picture.width(), int(area.width() / k / 25.4 * 100));
        // The picture's physical width is its pixels over 100 dpi, and it lies within one pixel's
        // width of the area asked for.
        QVERIFY(qAbs(picture.width - picture.picture.width() / 100.0 * Units::unitsPerInch(unit)) < 1e-4);
        QVERIFY(qAbs(picture.width - area.width()) < 1.0 / 100 * Units::unitsPerInch(unit));
        QCOMPARE(AcquireSettings::scanResolution(), 100.0);
        QCOMPARE(AcquireSettings::scanMode(), QStringLiteral("Gray"));
    }

    // Cancel while the device sends: the scan stops within a moment, the
    // dialog stays open with nothing taken, and the next scan works.
    void cancelStopsTheScanAndKeepsTheDialog()
    {
        // Delayed, limited reads slow the backend so Cancel lands in the middle of the transfer.
        SaneConfig config("test\n", "read-delay true\nread-delay-duration 200000\nread-limit true\nread-limit-size 4096\n");
        ScanDialog dlg(Unit::Millimetre);
        // Shown, so the later isVisible checks tell whether Cancel or Close closed the window.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.isBusy() && !dlg.deviceName().isEmpty(), 10000);
        dlg.setResolution(300);
        QSignalSpy finished(&dlg, &ScanDialog::scanFinished);
        dlg.startScan();
        auto* progress = dlg.findChild<QProgressBar*>(QStringLiteral("progress"));
        // Waits for data to flow before cancelling.
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 10000);
        auto* cancel = dlg.findChild<QPushButton*>(QStringLiteral("cancel"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QElapsedTimer timer;
        timer.start();
        cancel->click();
        QVERIFY(finished.wait(5000));
        // Despite the slow reads, stopping must take less than 2 s.
        QVERIFY(timer.elapsed() < 2000);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.picture().isValid());
        QCOMPARE(dlg.statusText(), QStringLiteral("The scan was cancelled."));
        // After a cancel the button becomes Close, and a second click closes the dialog as
        // Rejected.
        QCOMPARE(cancel->text(), QStringLiteral("Close"));
        // Close now closes.
        cancel->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void scanWithoutDevice()
    {
        SaneConfig config("");
        ScanDialog dlg(Unit::Millimetre);
        QSignalSpy ready(&dlg, &ScanDialog::ready);
        QVERIFY(ready.wait(10000));
        QVERIFY(dlg.statusText().startsWith(QLatin1String("No scanner or camera was found.")));
        QVERIFY(!dlg.findChild<QPushButton*>(QStringLiteral("scan"))->isEnabled());
    }

    // A long job shows its progress window, whose Cancel stops it; a short
    // one just returns its picture.
    void progressWindowCancels()
    {
        SaneConfig config("test\n", "read-delay true\nread-delay-duration 200000\nread-limit true\nread-limit-size 4096\n");
        // A 200 x 200 mm grey scan at 300 dpi, slowed by the same test.conf.
        ScanJob slow(QStringLiteral("test:0"), {QStringLiteral("Gray"), 300, QRectF(0, 0, 200, 200)}, Unit::Millimetre);
        QElapsedTimer timer;
        // runWithProgress blocks in its own event loop, so this zero-delay timer runs inside it;
        // every 20 ms it looks for a visible progress window, clicks its button, and then drops
        // the poll timer.
        QTimer::singleShot(0, [&timer] {
            timer.start();
            // Cancel as soon as the progress window is up.
            auto* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, [poll] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                        p->findChild<QPushButton*>()->click();
                        poll->deleteLater();
                    }
            });
            poll->start(20);
        });
        const AcquiredPicture cancelled = AcquireCommands::runWithProgress(nullptr, slow, QStringLiteral("Scanning..."));
        QVERIFY(cancelled.cancelled);
        QVERIFY(!cancelled.isValid());
        // Measured from when the event loop began, the cancel must take less than 3 s.
        QVERIFY(timer.elapsed() < 3000);

        QTemporaryDir dir;
        // The upper-case extension still yields the name wing-pdf.
        const QString path = dir.filePath(QStringLiteral("wing.PDF"));
        QVERIFY(PdfFixture::write(path, PdfFixture::build({mmPage(100, 50), mmPage(300, 200)})));
        const AcquiredPicture page = AcquireCommands::openPdf(nullptr, path, Unit::Millimetre, 2);
        QVERIFY(page.isValid());
        QCOMPARE(page.name, QStringLiteral("wing-pdf"));
        QVERIFY(qAbs(page.width - 300) < 1e-3);
        // Page 2 is 300 mm wide and is taken at the default 300 dpi: lround(300 / 25.4 * 300) =
        // 3543.
        QCOMPARE(page.picture.width(), int(std::lround(300 / 25.4 * 300)));
        QCOMPARE(AcquireSettings::lastPdf(), path);
    }

    // What is on the screen over a window's area, covering windows included.
    void captureShowsWhatCoversTheWindow()
    {
        QWidget below;
        below.setWindowFlag(Qt::FramelessWindowHint);
        below.setStyleSheet(QStringLiteral("background: rgb(200, 0, 0)"));
        // Red covers screen x 100 to 300 and blue covers 250 to 350, so the two overlap from 250
        // to 300.
        below.setGeometry(100, 100, 200, 100);
        below.show();
        QWidget above;
        above.setWindowFlag(Qt::FramelessWindowHint);
        above.setStyleSheet(QStringLiteral("background: rgb(0, 0, 200)"));
        above.setGeometry(250, 100, 100, 100);
        above.show();
        QVERIFY(QTest::qWaitForWindowExposed(&below));
        QVERIFY(QTest::qWaitForWindowExposed(&above));
        // A short pause so both windows are drawn on screen before the capture.
        QTest::qWait(50);
        // The rectangle is relative to the window, screen x 200 to 300, so pixel 10 falls only on
        // red and pixel 90 on the blue window covering it.
        const QImage shot = ScreenCapture::captureWindowPicture(&below, true, QRect(100, 0, 100, 100));
        QCOMPARE(shot.size(), QSize(100, 100));
        QCOMPARE(QColor(shot.pixel(10, 50)).red(), 200);   // the window itself
        QCOMPARE(QColor(shot.pixel(90, 50)).blue(), 200);  // the one over it
        // Without a window the rectangle is read in screen coordinates, so 110 to 130 lies inside
        // the red window.
        const QImage desktop = ScreenCapture::captureWindowPicture(nullptr, false, QRect(110, 110, 20, 20));
        QCOMPARE(desktop.size(), QSize(20, 20));
        QCOMPARE(QColor(desktop.pixel(5, 5)).red(), 200);
    }
};

// Creates the application the dialogs need and runs every private slot as a test case.
QTEST_MAIN(TestAcquireDialogs)
#include "test_acquiredialogs.moc"
