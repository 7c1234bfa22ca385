// The keys of the main window: "+", "-" and Esc in the print preview, the
// zoom keys stepping once wherever the focus is, and keys in the scale box
// leaving the physical size alone.
#include "core/Settings.h"
#include "app/MainWindow.h"
#include "output/PrintPreviewPane.h"
#include "output/PrintService.h"
#include "view/widgets/ViewController.h"
#include "view/widgets/ViewWidgets.h"

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

class TestViewKeys : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString SavePicture(const QString& name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        const QString path = dir_.filePath(name);
        img.save(path);
        return path;
    }

    // A window with one picture open, shown and active.
    void Open(MainWindow& w, const QString& path)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.LoadFile(0, path, false);
        QCOMPARE(w.Tabs()->count(), 1);
    }

private slots:
    void init()
    {
        Settings::Reload();
        QFile::remove(Settings::FilePath());
        Settings::Reload();
        Settings::Write(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure"), QStringLiteral("mm"));
    }

    void previewKeysPageAndClose()
    {
        MainWindow w(QString{});
        Open(w, SavePicture(QStringLiteral("plan.png"), 128, 128));
        // 500 mm square on A4: several pages.
        w.View()->FullWidthScale(500.0f);
        w.Printing()->Printer().setPageSize(QPageSize(QPageSize::A4));
        const int zoom = w.View()->ZoomValue();
        w.ShowPrintPreview();
        auto* pane = w.findChild<PrintPreviewPane*>();
        QVERIFY(pane && w.PrintPreviewShowing());
        QVERIFY(pane->Navigator().PageCount() > 2);

        // Wherever the key lands: the window itself, the page box, a button
        // of the preview's toolbar, the sheet. Shift comes first, as it does
        // when "+" is typed on most keyboards, and goes nowhere.
        QWidget* button = pane->cmdPrint;
        const struct {
            QWidget* target;
            const char* where;
        } targets[] = {{&w, "window"}, {pane->txtPage, "page box"}, {button, "button"}, {pane->sheet, "sheet"}};
        for (const auto& t : targets) {
            QTest::keyClick(t.target, Qt::Key_Shift);
            QTest::keyClick(t.target, '+', Qt::ShiftModifier);
            QVERIFY2(pane->Navigator().Page() == 2, t.where);
            QTest::keyClick(t.target, '-');
            QVERIFY2(pane->Navigator().Page() == 1, t.where);
            QTest::keyClick(t.target, '-'); // on the first page: nothing
            QVERIFY2(pane->Navigator().Page() == 1, t.where);
            QTest::keyClick(t.target, Qt::Key_A); // any other key: nothing
            QVERIFY2(w.PrintPreviewShowing(), t.where);
        }
        QCOMPARE(pane->txtPage->text(), QStringLiteral("1"));
        QCOMPARE(w.View()->ZoomValue(), zoom); // the keys paged, they did not zoom

        for (const auto& t : targets) {
            if (!w.PrintPreviewShowing())
                w.ShowPrintPreview();
            QTest::keyClick(t.target, Qt::Key_Escape);
            QVERIFY2(!w.PrintPreviewShowing(), t.where);
            QCOMPARE(w.ScaleWidth(), 500.0f);
        }
    }

    void zoomKeysStepOnceWhereverTheFocusIs()
    {
        MainWindow w(QString{});
        Open(w, SavePicture(QStringLiteral("a.png"), 400, 300));
        ViewController* view = w.View();
        view->SetZoomValue(100);
        const struct {
            const char* where;
            QWidget* focus; // nullptr: no focus widget, the key goes to the window
        } cases[] = {{"scale box", view->ScaleTextBox()}, {"tab strip", w.Tabs()}, {"nowhere", nullptr}};
        for (const auto& c : cases) {
            if (c.focus) {
                c.focus->setFocus();
                QTRY_VERIFY(c.focus->hasFocus());
            } else if (QWidget* f = QApplication::focusWidget()) {
                f->clearFocus();
            }
            QWidget* target = c.focus ? c.focus : static_cast<QWidget*>(&w);
            QTest::keyClick(target, '+');
            QVERIFY2(view->ZoomValue() == 110, qPrintable(QStringLiteral("%1: %2").arg(c.where).arg(view->ZoomValue())));
            QTest::keyClick(target, '-');
            QVERIFY2(view->ZoomValue() == 100, qPrintable(QStringLiteral("%1: %2").arg(c.where).arg(view->ZoomValue())));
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
            const char* command;
            Qt::Key keys[2];
        } cases[] = {
            {"plus twice", 128, "mm", 500.0f, nullptr, {Qt::Key_Plus, Qt::Key_Plus}},
            {"left after zoom to width", 128, "mm", 500.0f, "FitWidth", {Qt::Key_Left, Qt::Key_unknown}},
            {"minus on a plot", 11695, "in", 121.82f, nullptr, {Qt::Key_Minus, Qt::Key_unknown}},
        };
        for (const auto& c : cases) {
            Settings::Write(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure"), QLatin1String(c.unit));
            MainWindow w(QString{});
            Open(w, SavePicture(QStringLiteral("p%1.png").arg(c.pixels), c.pixels, 64));
            ViewController* view = w.View();
            view->FullWidthScale(c.width);
            QCOMPARE(w.ScaleWidth(), c.width);
            if (c.command)
                view->DispatchToolbar(QLatin1String(c.command));
            ScaleBox* box = view->ScaleTextBox();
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
            QVERIFY2(w.ScaleWidth() == c.width, qPrintable(QStringLiteral("%1: %2").arg(c.what).arg(w.ScaleWidth())));
            QCOMPARE(w.Documents().Current()->scaleWidth, c.width);
        }
    }
};

QTEST_MAIN(TestViewKeys)
#include "test_viewkeys.moc"
