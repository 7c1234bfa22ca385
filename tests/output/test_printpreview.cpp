// The print preview pane, the print service and the progress window,
// driven as the user would through their widgets.
#include "core/Settings.h"
#include "output/PrintPreviewPane.h"
#include "output/PrintService.h"
#include "output/PrintProgressDialog.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {
// 600 x 574 mm on A4 with 5 mm margins: 3 columns x 2 rows, each page's
// region in its own colour.
TileSource sixPages()
{
    // The picture is 600 x 574 pixels at 600 x 574 mm, so 1 pixel is 1 mm. A4 minus 5 mm margins
    // leaves 200 x 287 mm printable: 600 / 200 gives 3 columns and 574 / 287 gives 2 rows, and
    // each coloured rectangle is exactly one page's region.
    TileSource s;
    s.picture = QImage(600, 574, QImage::Format_RGB32);
    QPainter p(&s.picture);
    // The colours follow the row-by-row page numbering, so page 4 is cyan.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k)
            p.fillRect(QRect(k * 200, j * 287, 200, 287), colours[j * 3 + k]);
    p.end();
    s.scaleWidth = 600.0f;
    s.scaleHeight = 574.0f;
    s.unit = Unit::Millimetre;
    return s;
}

// The margins set here fix the printable area, and so the page grid. The same call also redirects
// output to a second file partway through a test.
void usePdf(PrintService& svc, const QString& path)
{
    svc.printer().setOutputFormat(QPrinter::PdfFormat);
    svc.printer().setOutputFileName(path);
    svc.printer().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                            QPageLayout::Millimeter));
}

// The six-page picture on a PDF printer; open() shows its preview on page 1.
struct PreviewFixture {
    explicit PreviewFixture(const QString& pdf = QStringLiteral("out.pdf")) { usePdf(svc, dir.filePath(pdf)); }
    PrintPreviewPane& open()
    {
        // The provider lambda captures this, so the pane must not outlive the fixture.
        pane = std::make_unique<PrintPreviewPane>(&svc, [this] { return src; });
        pane->resize(900, 700);
        pane->show();
        // If the window is not exposed, the test only warns and carries on, with sheet geometry
        // that may not reflect a real window size.
        if (!QTest::qWaitForWindowExposed(pane.get()))
            qWarning("the preview was not shown");
        pane->open();
        return *pane;
    }
    QTemporaryDir dir;
    PrintService svc;
    const TileSource src = sixPages();
    // Members are destroyed in reverse order, so the pane goes before the source and service it
    // uses.
    std::unique_ptr<PrintPreviewPane> pane;
};

// lpstat -o lists the queue's pending jobs. The id must be followed by a space, so that a job
// "Q-12" does not match a pending "Q-123". The function waits at most 10 seconds for lpstat.
bool jobPending(const QString& queue, const QString& job)
{
    QProcess jobs;
    jobs.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    jobs.waitForFinished(10000);
    return jobs.readAllStandardOutput().contains(job.toLatin1() + ' ');
}

// pdftoppm renders only the requested page at 20 dpi into one file. If the page does not exist, no
// file is written and the returned image is null, which lets tests count pages.
QImage rasterPage(const QString& pdf, int page)
{
    QTemporaryDir dir;
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-f"),
                                                   QString::number(page), QStringLiteral("-l"), QString::number(page),
                                                   QStringLiteral("-singlefile"), pdf, dir.filePath("p")});
    return QImage(dir.filePath("p.ppm"));
}
} // namespace

// Each private slot runs as one Qt Test case.
class TestPrintPreview : public QObject {
    Q_OBJECT
private slots:
    void navigatesSixPages()
    {
        PreviewFixture f;
        PrintPreviewPane& pane = f.open();
        QCOMPARE(pane.pageCountLabel()->text(), QStringLiteral("of 6"));
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("1"));
        QVERIFY(!pane.firstAction()->isEnabled());
        QVERIFY(!pane.previousAction()->isEnabled());
        QVERIFY(pane.nextAction()->isEnabled());
        QVERIFY(pane.lastAction()->isEnabled());
        // The page image must lie wholly inside the sheet outline.
        QVERIFY(pane.sheet()->outlinePixels().contains(pane.sheet()->imagePixels()));

        pane.lastAction()->trigger();
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("6"));
        QVERIFY(!pane.nextAction()->isEnabled());
        QVERIFY(!pane.lastAction()->isEnabled());
        pane.previousAction()->trigger();
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("5"));
        QVERIFY(pane.firstAction()->isEnabled() && pane.previousAction()->isEnabled() && pane.nextAction()->isEnabled()
                && pane.lastAction()->isEnabled());

        // "+" and "-" page like Next and Previous; "+" on the last page does nothing.
        QTest::keyClick(&pane, Qt::Key_Plus, Qt::NoModifier);
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("6"));
        // On page 6 a further "+" changes nothing.
        QTest::keyClick(&pane, Qt::Key_Plus, Qt::NoModifier);
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("6"));
        QTest::keyClick(&pane, Qt::Key_Minus, Qt::NoModifier);
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("5"));
    }

    void pageBoxTakesDigitsAndClamps()
    {
        PreviewFixture f;
        PrintPreviewPane& pane = f.open();
        pane.pageEdit()->clear();
        // Only the digit passes the page box's key filter; "a", "x" and "." are dropped.
        QTest::keyClicks(pane.pageEdit(), QStringLiteral("a4x."));
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("4"));
        QTest::keyClick(pane.pageEdit(), Qt::Key_Return);
        // The typed page takes effect on Return.
        QCOMPARE(pane.navigator().page(), 4);
        // The buttons follow a typed page like any other move.
        QVERIFY(pane.firstAction()->isEnabled() && pane.previousAction()->isEnabled() && pane.nextAction()->isEnabled()
                && pane.lastAction()->isEnabled());
        // setText goes around the key filter, so the clamping itself is what is checked here: 99
        // of 6 pages shows page 6.
        pane.pageEdit()->setText(QStringLiteral("99"));
        QTest::keyClick(pane.pageEdit(), Qt::Key_Return);
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("6"));
        QVERIFY(pane.firstAction()->isEnabled());
        QVERIFY(pane.previousAction()->isEnabled());
        QVERIFY(!pane.nextAction()->isEnabled());
        QVERIFY(!pane.lastAction()->isEnabled());
        pane.previousAction()->trigger();
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("5"));
        // 0 clamps up to page 1, which disables First and Previous.
        pane.pageEdit()->setText(QStringLiteral("0"));
        QTest::keyClick(pane.pageEdit(), Qt::Key_Return);
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("1"));
        QVERIFY(!pane.firstAction()->isEnabled());
        QVERIFY(!pane.previousAction()->isEnabled());
        QVERIFY(pane.nextAction()->isEnabled() && pane.lastAction()->isEnabled());
    }

    // Resizing re-fits the sheet above 3500 twips and leaves it alone below.
    void resizeRefits()
    {
        PreviewFixture f;
        PrintPreviewPane& pane = f.open();
        const QRect before = pane.sheet()->outlinePixels();
        pane.resize(1200, 1000);
        // Event processing lets the resize events reach the pane before the sheet is measured.
        QCoreApplication::processEvents();
        const QRect bigger = pane.sheet()->outlinePixels();
        QVERIFY(bigger.height() > before.height());
        // At 96 dpi a pixel is 15 twips, so 200 pixels is 3000 twips, below the 3500-twip
        // threshold, and the outline must stay as it was.
        pane.resize(200, 1000);  // 3000 twips wide at 96 dpi
        QCoreApplication::processEvents();
        QCOMPARE(pane.sheet()->outlinePixels(), bigger);
    }

    // "Print Current Page" on page 4 prints one sheet, the same as page 4
    // of a full print; Close tells the host and re-enables Next and Last.
    void printCurrentPageAndClose()
    {
        // The full print goes to all.pdf first; the output is then moved to one.pdf, so the pane's
        // single page lands in its own file.
        PreviewFixture f(QStringLiteral("all.pdf"));
        f.svc.printAll(f.src, nullptr);
        usePdf(f.svc, f.dir.filePath("one.pdf"));
        PrintPreviewPane& pane = f.open();
        const QTemporaryDir& dir = f.dir;
        pane.pageEdit()->setText(QStringLiteral("4"));
        QTest::keyClick(pane.pageEdit(), Qt::Key_Return);
        pane.printCurrentAction()->trigger();
        const QImage one = rasterPage(dir.filePath("one.pdf"), 1);
        QVERIFY(!one.isNull());
        // No second page means exactly one sheet was printed.
        QVERIFY(rasterPage(dir.filePath("one.pdf"), 2).isNull());
        // Both files are rasterised the same way, so the comparison is pixel for pixel.
        QCOMPARE(one, rasterPage(dir.filePath("all.pdf"), 4));
        QCOMPARE(pane.pageEdit()->text(), QStringLiteral("4"));  // the preview keeps its page

        // Moving to the last page disables Next and Last, so their state after Close shows what
        // Close did.
        pane.lastAction()->trigger();
        // The spy is made just before Close, so it counts only that emission.
        QSignalSpy closed(&pane, &PrintPreviewPane::closed);
        pane.closeAction()->trigger();
        QCOMPARE(closed.count(), 1);
        QVERIFY(pane.nextAction()->isEnabled() && pane.lastAction()->isEnabled());
    }

    // The two print options: off at first, set by the menu, kept.
    void optionsPersist()
    {
        // Empty stored values must read as off.
        Settings::write(QStringLiteral("Settings"), QStringLiteral("CropMarks"), QString());
        Settings::write(QStringLiteral("Settings"), QStringLiteral("PageNumbers"), QString());
        QVERIFY(!PrintService::cropMarks());
        QVERIFY(!PrintService::pageNumbers());
        PrintService::setPageNumbers(true);
        // Reloading rereads the stored settings, so the check sees what was written rather than a
        // value held in memory.
        Settings::reload();
        QVERIFY(PrintService::pageNumbers());
        QVERIFY(!PrintService::cropMarks());
        // The option is stored as the text "True" or "False".
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("PageNumbers")), QStringLiteral("True"));
        PrintService::setPageNumbers(false);
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("PageNumbers")), QStringLiteral("False"));
    }

    // A print job carries the document's name as its title, and the PDF
    // queue names its file after it (cups-pdf keeps letters, digits, "+",
    // "-" and ".", turns the rest into "_" and drops the extension).
    void printJobNamedAfterDocument()
    {
        const QString queue = qEnvironmentVariable("MOSARQ_CUPS_QUEUE", QStringLiteral("MosarqPDF"));
        const QString outDir =
            qEnvironmentVariable("MOSARQ_CUPS_PDF_DIR", QStringLiteral("/var/spool/cups-pdf/") + queue);
        // Without the queue the test is skipped, not failed.
        if (QPrinterInfo::printerInfo(queue).isNull())
            QSKIP("no CUPS queue MosarqPDF (scripts/setup-cups.sh makes it)");
        PrintService svc;
        svc.printer().setPrinterName(queue);
        TileSource src = sixPages();
        // The process id and millisecond time make each run's file name unique, so a file left by
        // an earlier run cannot satisfy the check. The spaces exercise the queue's renaming: "wing
        // rib 42x7" becomes "wing_rib_42x7".
        const QString stem = QStringLiteral("wing rib %1x%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch());
        // The ".png" extension is expected to be dropped from the file name the queue writes.
        src.title = stem + QStringLiteral(".png");
        const TileResult r = svc.printPages(src, 2, 2, nullptr);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY(!r.printJob.isEmpty());
        // The file is looked for only after the job has left the queue, waiting up to 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!jobPending(queue, r.printJob), 60000);
        // Only spaces need replacing, because the stem otherwise holds just letters, digits and
        // "x".
        const QString expected = QDir(outDir).filePath(QString(stem).replace(QLatin1Char(' '), QLatin1Char('_'))
                                                       + QStringLiteral(".pdf"));
        // The files carrying this process id are gathered only for the failure message.
        const QStringList made = QDir(outDir).entryList({QStringLiteral("*%1*").arg(QCoreApplication::applicationPid())},
                                                        QDir::Files);
        QVERIFY2(QFile::exists(expected), qPrintable(QStringLiteral("expected %1; the queue wrote %2 (is the queue "
                                                                    "set up by scripts/setup-cups.sh?)")
                                                         .arg(expected, made.join(QStringLiteral(", ")))));
        // The queued job must yield one page and no second.
        QVERIFY(!rasterPage(expected, 1).isNull());
        QVERIFY(rasterPage(expected, 2).isNull());
        // The output is removed so that runs do not accumulate in the spool directory.
        QFile::remove(expected);
    }

    // While a job runs, the progress window on screen shows its current
    // text and bar: it is painted before page 1 starts (a window manager
    // maps it only later), and each page's text before that page's work,
    // when no events run. Checked when each page starts: the label and bar
    // on screen look as the window paints them now, and the text is there.
    void progressPaintedWhileJobRuns()
    {
        // The dialog is subclassed so that each label change, made as a page starts, checks the
        // screen at that moment.
        struct Watched : PrintProgressDialog {
            QStringList failures;
            int checks = 0;
            void setLabel(const QString& text) override
            {
                PrintProgressDialog::setLabel(text);
                // Label changes made before the window is shown are not checked or counted.
                if (!isVisible())
                    return;
                ++checks;
                // grabWindow reads what is actually on screen, while grab() renders the widget as
                // it would paint now. Any difference in the label or bar means the screen is
                // stale.
                const QImage shown = screen()->grabWindow(winId()).toImage().convertToFormat(QImage::Format_RGB32);
                const QImage now = grab().toImage().convertToFormat(QImage::Format_RGB32);
                for (QWidget* w : {static_cast<QWidget*>(pageLabel()), static_cast<QWidget*>(progressBar())}) {
                    // Both grabs are in device pixels, so widget geometry is scaled by the device
                    // pixel ratio.
                    const QRect g(w->mapTo(this, QPoint(0, 0)) * now.devicePixelRatio(), w->size() * now.devicePixelRatio());
                    if (shown.copy(g) != now.copy(g))
                        failures << QStringLiteral("%1 not on screen at \"%2\"").arg(w->metaObject()->className(), text);
                }
                const QImage label = shown.copy(QRect(pageLabel()->mapTo(this, QPoint(0, 0)), pageLabel()->size()));
                // Pixels with a grey value below 100 count as text; fewer than 20 means the label
                // shows nothing readable.
                int dark = 0;
                for (int y = 0; y < label.height(); ++y)
                    for (int x = 0; x < label.width(); ++x)
                        dark += qGray(label.pixel(x, y)) < 100;
                if (dark < 20)
                    failures << QStringLiteral("no text on screen at \"%1\"").arg(text);
            }
        } progress;
        PreviewFixture f;
        TileSource src = f.src;
        // 400 x 250 mm on a 200 x 287 mm printable area gives 2 columns and 1 row.
        src.scaleWidth = 400.0f;  // two pages
        src.scaleHeight = 250.0f;
        const TileResult r = TileRenderer::print(src, &f.svc.printer(), 0, 0, TileOptions(), &progress);
        QCOMPARE(r.pagesProduced.size(), 2);
        // Two checks means the window was visible when each of the two pages started.
        QCOMPARE(progress.checks, 2);
        QVERIFY2(progress.failures.isEmpty(), qPrintable(progress.failures.join(QStringLiteral("; "))));
    }

    void progressCancel()
    {
        PrintProgressDialog w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Tile Image"));
        w.setLabel(QStringLiteral("Printing page 1 of 10."));
        w.start(10);
        w.setValue(3);
        QCOMPARE(w.progressBar()->maximum(), 10);
        QCOMPARE(w.progressBar()->value(), 3);
        QVERIFY(w.isVisible());
        // Clicking Cancel must both mark the job cancelled and hide the window.
        QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
        QVERIFY(w.cancelled());
        QVERIFY(!w.isVisible());
        // A new job starts uncancelled.
        w.start(10);
        QVERIFY(!w.cancelled());
        w.finish();
    }
};

QTEST_MAIN(TestPrintPreview)
#include "test_printpreview.moc"
