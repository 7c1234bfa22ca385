// The keys of the main window: "+", "-" and Esc in the print preview, the
// zoom keys stepping once wherever the focus is, and keys in the scale box
// leaving the physical size alone.
#include "app/DocumentController.h"
#include "app/FileOpener.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "output/PrintPreviewPane.h"
#include "output/PrintService.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/ScaleBox.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ViewController.h"

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <optional>

class TestViewKeys : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString savePicture(const QString& name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        const QString path = m_dir.filePath(name);
        img.save(path);
        return path;
    }

    // A window with one picture open, shown and active.
    void open(MainWindow& w, const QString& path)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.fileOpener().openFile(path);
        QCOMPARE(w.documentTabs()->count(), 1);
    }

private slots:
    void init()
    {
        Settings::reload();
        QFile::remove(Settings::filePath());
        Settings::reload();
        Settings::write(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure"), QStringLiteral("mm"));
    }

    void previewKeysPageAndClose()
    {
        MainWindow w(QString{});
        open(w, savePicture(QStringLiteral("plan.png"), 128, 128));
        // 500 mm square on A4: several pages.
        w.view()->scale().fullWidthScale(500.0f);
        w.printing()->printer().setPageSize(QPageSize(QPageSize::A4));
        const int zoom = w.view()->pictureView().zoomValue();
        w.showPrintPreview();
        auto* pane = w.findChild<PrintPreviewPane*>();
        QVERIFY(pane && w.printPreviewShowing());
        QVERIFY(pane->navigator().pageCount() > 2);

        // Wherever the key lands: the window itself, the page box, a button
        // of the preview's toolbar, the sheet. Shift comes first, as it does
        // when "+" is typed on most keyboards, and goes nowhere.
        QWidget* button = pane->printButton();
        const struct {
            QWidget* target;
            const char* where;
        } targets[] = {{&w, "window"}, {pane->pageEdit(), "page box"}, {button, "button"}, {pane->sheet(), "sheet"}};
        for (const auto& t : targets) {
            QTest::keyClick(t.target, Qt::Key_Shift);
            QTest::keyClick(t.target, '+', Qt::ShiftModifier);
            QVERIFY2(pane->navigator().page() == 2, t.where);
            QTest::keyClick(t.target, '-');
            QVERIFY2(pane->navigator().page() == 1, t.where);
            QTest::keyClick(t.target, '-'); // on the first page: nothing
            QVERIFY2(pane->navigator().page() == 1, t.where);
            QTest::keyClick(t.target, Qt::Key_A); // any other key: nothing
            QVERIFY2(w.printPreviewShowing(), t.where);
        }
        QCOMPARE(pane->pageEdit()->text(), QStringLiteral("1"));
        QCOMPARE(w.view()->pictureView().zoomValue(), zoom); // the keys paged, they did not zoom

        for (const auto& t : targets) {
            if (!w.printPreviewShowing())
                w.showPrintPreview();
            QTest::keyClick(t.target, Qt::Key_Escape);
            QVERIFY2(!w.printPreviewShowing(), t.where);
            QCOMPARE(w.view()->scale().physicalWidth(), 500.0f);
        }
    }

    void zoomKeysStepOnceWhereverTheFocusIs()
    {
        MainWindow w(QString{});
        open(w, savePicture(QStringLiteral("a.png"), 400, 300));
        ViewController* view = w.view();
        view->pictureView().setZoomValue(100);
        const struct {
            const char* where;
            QWidget* focus; // nullptr: no focus widget, the key goes to the window
        } cases[] = {{"scale box", view->scale().scaleEdit()}, {"tab strip", w.documentTabs()}, {"nowhere", nullptr}};
        for (const auto& c : cases) {
            if (c.focus) {
                c.focus->setFocus();
                QTRY_VERIFY(c.focus->hasFocus());
            } else if (QWidget* f = QApplication::focusWidget()) {
                f->clearFocus();
            }
            QWidget* target = c.focus ? c.focus : static_cast<QWidget*>(&w);
            QTest::keyClick(target, '+');
            QVERIFY2(view->pictureView().zoomValue() == 110, qPrintable(QStringLiteral("%1: %2").arg(c.where).arg(view->pictureView().zoomValue())));
            QTest::keyClick(target, '-');
            QVERIFY2(view->pictureView().zoomValue() == 100, qPrintable(QStringLiteral("%1: %2").arg(c.where).arg(view->pictureView().zoomValue())));
        }
    }

    void keysInTheScaleBoxKeepThePrintSize()
    {
        // The reported cases: a 128-pixel picture at 500 mm and "+" twice;
        // Zoom to Width and a Left arrow; a plot at 121.82 in and "-".
        const struct {
            const char* what;
            int pixels;
            const char* unit;
            float width;
            std::optional<Command> command; // a toolbar button
            Qt::Key keys[2];
        } cases[] = {
            {"plus twice", 128, "mm", 500.0f, std::nullopt, {Qt::Key_Plus, Qt::Key_Plus}},
            {"left after zoom to width", 128, "mm", 500.0f, Command::ZoomToWidth, {Qt::Key_Left, Qt::Key_unknown}},
            {"minus on a plot", 11695, "in", 121.82f, std::nullopt, {Qt::Key_Minus, Qt::Key_unknown}},
        };
        for (const auto& c : cases) {
            Settings::write(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure"), QLatin1String(c.unit));
            MainWindow w(QString{});
            open(w, savePicture(QStringLiteral("p%1.png").arg(c.pixels), c.pixels, 64));
            ViewController* view = w.view();
            view->scale().fullWidthScale(c.width);
            QCOMPARE(w.view()->scale().physicalWidth(), c.width);
            if (c.command)
                view->clickToolbarButton(*c.command);
            ScaleBox* box = view->scale().scaleEdit();
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            for (Qt::Key k : c.keys) {
                if (k == Qt::Key_Plus)
                    QTest::keyClick(box, '+');
                else if (k == Qt::Key_Minus)
                    QTest::keyClick(box, '-');
                else if (k != Qt::Key_unknown)
                    QTest::keyClick(box, k);
            }
            QVERIFY2(w.view()->scale().physicalWidth() == c.width, qPrintable(QStringLiteral("%1: %2").arg(c.what).arg(w.view()->scale().physicalWidth())));
            QCOMPARE(w.documents().current()->scaleWidth, c.width);
        }
    }
};

QTEST_MAIN(TestViewKeys)
#include "test_viewkeys.moc"
