// The acquisition commands in the main window: a PDF opened at its own
// size, Insert PDF Page, Scan/Capture from SANE's test backend, the PDF
// viewer command, the menus; and no file name is special any more.
#include "PdfFixture.h"
#include "SaneFixture.h"
#include "TestEnv.h"
#include "acquire/InsertPdfPageDialog.h"
#include "acquire/ScanDialog.h"
#include "app/DocumentController.h"
#include "app/DxfRasterizeDialog.h"
#include "app/FileOpener.h"
#include "app/MainWindow.h"
#include "core/RecentFiles.h"
#include "core/Settings.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ViewController.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
PdfFixture::Page mmPage(double wMm, double hMm)
{
    PdfFixture::Page p;
    p.widthPt = wMm * PdfFixture::PtPerMm;
    p.heightPt = hMm * PdfFixture::PtPerMm;
    p.content = PdfFixture::gridContent(wMm, hMm);
    return p;
}

// Runs `drive` on the modal dialog of type T once it is open.
template <typename T>
void whenOpen(std::function<void(T*)> drive)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, drive] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<T*>(w); dialog && dialog->isVisible()) {
                poll->stop();
                poll->deleteLater();
                drive(dialog);
                return;
            }
    });
    poll->start(10);
}
} // namespace

class TestAcquireWiring : public QObject {
    Q_OBJECT

    static float width(const MainWindow& w) { return w.view()->scale().physicalWidth(); }
    static float height(const MainWindow& w) { return w.view()->scale().physicalHeight(); }

private slots:
    void init()
    {
        Settings::reload();
        QFile::remove(Settings::filePath());
        Settings::reload();
    }

    // Opening a PDF: its first page at its own size in the window's unit,
    // a document of the file that is not changed, listed among the recent
    // files; the desktop's viewer is not asked.
    void openingPdfGivesItsFirstPageAtTrueSize_data()
    {
        QTest::addColumn<Unit>("unit");
        QTest::newRow("mm") << Unit::Millimetre;
        QTest::newRow("in") << Unit::Inch;
    }
    void openingPdfGivesItsFirstPageAtTrueSize()
    {
        QFETCH(Unit, unit);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.pdf"));
        QVERIFY(PdfFixture::write(path, PdfFixture::build({mmPage(594, 420), mmPage(210, 297)})));
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.action(unit == Unit::Millimetre ? Command::Millimetres : Command::Inches)->trigger();
        QStringList external, messages;
        w.fileOpener().openExternally = [&](const QString& p) { external << p; };
        w.showMessage = [&](const QString&, const QString& text) { messages << text; };
        w.fileOpener().openFile(path);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        QVERIFY(external.isEmpty());
        QCOMPARE(w.documents().list().count(), 1);
        const Document* d = w.documents().current();
        QCOMPARE(d->name, QStringLiteral("plan.pdf"));
        QCOMPARE(d->path, path);
        QVERIFY(!d->changed);
        QCOMPARE(w.view()->scale().unit(), unit);
        const double k = Units::unitsPerInch(unit) / 25.4;
        QVERIFY2(qAbs(width(w) - 594 * k) < 1e-3 * k, qPrintable(QString::number(width(w))));
        QVERIFY2(qAbs(height(w) - 420 * k) < 0.1 * k, qPrintable(QString::number(height(w))));
        QCOMPARE(d->scaleWidth, width(w));
        QCOMPARE(w.view()->picture().width(), int(std::lround(594 / 25.4 * 300)));
        QCOMPARE(RecentFiles::load().at(1).path, path);
        QCOMPARE(w.fileOpener().lastPdf(), path);

        // Beside it, the desktop's viewer for the same file.
        w.action(Command::OpenPdfInViewer)->trigger();
        QCOMPARE(external, QStringList{path});
    }

    // A width the user gave a PDF's page is its record's: reopened, the
    // page gets that width, not the page's own.
    void pdfKeepsTheWidthTheUserGaveIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wing.pdf"));
        QVERIFY(PdfFixture::write(path, PdfFixture::build({mmPage(400, 200)})));
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.action(Command::Millimetres)->trigger();
        w.fileOpener().openFile(path);
        QVERIFY(qAbs(width(w) - 400) < 1e-3);
        w.view()->scale().fullWidthScale(800);
        w.documents().closeDocument();
        QCOMPARE(w.documents().list().count(), 0);
        w.fileOpener().openFile(path);
        QVERIFY2(qAbs(width(w) - 800) < 1e-2, qPrintable(QString::number(width(w))));
    }

    // Insert PDF Page through its dialog: the page chosen, at the
    // resolution chosen, a new untitled-file document named after the PDF,
    // marked changed, at the page's own size.
    void insertPdfPageThroughTheDialog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ribs.pdf"));
        QVERIFY(PdfFixture::write(path, PdfFixture::build({mmPage(210, 297), mmPage(300, 200)})));
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.action(Command::Millimetres)->trigger();
        w.fileOpener().openExternally = [](const QString&) {};
        w.fileOpener().openFile(path);
        QCOMPARE(w.documents().list().count(), 1);
        const QString recentBefore = RecentFiles::load().at(1).path;

        whenOpen<InsertPdfPageDialog>([&](InsertPdfPageDialog* dlg) {
            // The PDF last opened is offered.
            QCOMPARE(dlg->pdfPath(), path);
            dlg->setPageNumber(2);
            dlg->setDpi(150);
            dlg->accept();
        });
        QVERIFY(w.action(Command::InsertPdfPage)->isEnabled());
        w.action(Command::InsertPdfPage)->trigger();
        QCOMPARE(w.documents().list().count(), 2);
        const Document* d = w.documents().current();
        QCOMPARE(d->name, QStringLiteral("ribs-pdf"));
        QVERIFY(d->path.isEmpty());
        QVERIFY(d->changed);
        QVERIFY(qAbs(width(w) - 300) < 1e-3);
        QVERIFY(qAbs(height(w) - 200) < 0.2);
        QCOMPARE(w.view()->picture().width(), int(std::lround(300 / 25.4 * 150)));
        QCOMPARE(RecentFiles::load().at(1).path, recentBefore);

        // Cancelled: nothing changes.
        whenOpen<InsertPdfPageDialog>([](InsertPdfPageDialog* dlg) { dlg->reject(); });
        w.action(Command::InsertPdfPage)->trigger();
        QCOMPARE(w.documents().list().count(), 2);
    }

    // Scan/Capture: the scan dialog, then an untitled document, marked
    // changed, out of the recent files, its size from the scan resolution.
    void scanThroughTheDialog()
    {
        SaneConfig config("test\n", "test-picture \"Grid\"\n");
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.action(Command::Millimetres)->trigger();
        whenOpen<ScanDialog>([](ScanDialog* dlg) {
            QTRY_VERIFY_WITH_TIMEOUT(!dlg->isBusy() && !dlg->deviceName().isEmpty(), 10000);
            dlg->setResolution(100);
            dlg->setArea(QRectF(0, 0, 120, 80));
            dlg->startScan();
        });
        QVERIFY(w.action(Command::Scan)->isEnabled());
        w.action(Command::Scan)->trigger();
        QCOMPARE(w.documents().list().count(), 1);
        const Document* d = w.documents().current();
        QVERIFY(d->name.startsWith(QLatin1String("Untitled")));
        QVERIFY(d->path.isEmpty());
        QVERIFY(d->changed);
        QCOMPARE(w.view()->picture().width(), int(120 / 25.4 * 100));
        QVERIFY(qAbs(width(w) - w.view()->picture().width() / 100.0 * 25.4) < 1e-3);
        QVERIFY(RecentFiles::load().at(1).path.isEmpty());
    }

    // The Rasterize dialog's "drawing units": a DXF in millimetres opens at
    // its own width, shown in the window's unit, and the choice is kept.
    void dxfInDrawingUnits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rib.dxf"));
        QVERIFY(TestEnv::writeFile(path, "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                                         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n400\n21\n300\n"
                                         "0\nENDSEC\n0\nEOF\n"));
        MainWindow w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.view()->scale().unit(), Unit::Inch);
        whenOpen<DxfRasterizeDialog>([](DxfRasterizeDialog* dlg) {
            QVERIFY(!dlg->drawingUnitsCheck()->isChecked());
            dlg->widthEdit()->setText(QStringLiteral("800"));
            dlg->drawingUnitsCheck()->setChecked(true);
            dlg->okButton()->click();
        });
        w.fileOpener().openFile(path);
        QCOMPARE(w.documents().list().count(), 1);
        QCOMPARE(w.view()->picture().width(), 800);
        QVERIFY2(qAbs(width(w) - 400 / 25.4) < 1e-4, qPrintable(QString::number(width(w))));
        QVERIFY(qAbs(height(w) - 300 / 25.4) < 0.01);
        QVERIFY(Dxf::RasterizeRules::load().drawingUnits);
    }

    void menus()
    {
        MainWindow w(QString{});
        QMenu* file = w.menuBar()->findChild<QMenu*>(QStringLiteral("fileMenu"));
        QVERIFY(file);
        QStringList captions;
        for (QAction* a : file->actions())
            captions << a->text();
        QVERIFY(captions.contains(QStringLiteral("&Insert PDF Page...")));
        QVERIFY(captions.contains(QStringLiteral("Open PDF in &Viewer")));
        QMenu* scanner = file->findChild<QMenu*>(QStringLiteral("scannerMenu"));
        QVERIFY(scanner);
        QCOMPARE(scanner->actions().size(), 2);
        QCOMPARE(scanner->actions().at(0), w.action(Command::Scan));
        QCOMPARE(scanner->actions().at(1), w.action(Command::SelectSource));
        QCOMPARE(w.action(Command::Scan)->toolTip(), QStringLiteral("Scan or Capture Image"));
        QCOMPARE(w.action(Command::InsertPdfPage)->toolTip(), QStringLiteral("Insert PDF Page"));
    }

    // A user's own file called scantmp.bmp is a file like any other.
    void noFileNameIsSpecial()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scantmp.bmp"));
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::white);
        QVERIFY(img.save(path));
        MainWindow w(QString{});
        w.show();
        w.fileOpener().openFile(path);
        QCOMPARE(w.documents().list().count(), 1);
        QCOMPARE(w.documents().current()->name, QStringLiteral("scantmp.bmp"));
        QCOMPARE(w.documents().current()->path, path);
        QCOMPARE(RecentFiles::load().at(1).path, path);
    }
};

QTEST_MAIN(TestAcquireWiring)
#include "test_acquirewiring.moc"
