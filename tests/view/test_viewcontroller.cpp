#include "view/widgets/ViewController.h"
#include "view/widgets/ViewWidgets.h"
#include "core/Settings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

// Drives the picture area the way a main window embeds it: a toolbar, the
// area and the status strip in a plain host widget.
class TestViewController : public QObject {
    Q_OBJECT

private:
    QWidget* m_host = nullptr;
    QWidget* m_area = nullptr;
    ViewController* m_view = nullptr;
    QImage m_picture;

    DisplayWidget* display() { return m_view->display(); }

    // Picture-area point (pixels) of a picture pixel at the current zoom.
    QPoint at(double px, double py)
    {
        const QRectF d = display()->displayRect();
        return QPointF(d.left() + px * d.width() / m_picture.width(), d.top() + py * d.height() / m_picture.height())
            .toPoint();
    }

    void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(display()->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(display(), &e);
    }

    void drag(const QPoint& from, const QPoint& to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    void open(const QImage& img)
    {
        m_view->setPicture(img);
        m_view->setZoomRange();
        m_view->dispatchToolbar(QStringLiteral("Hand"));
        m_view->setZoomValue(100);
        m_view->zoomChangeReaction();
    }

private slots:
    void initTestCase()
    {
        Settings::write(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure"), QStringLiteral("in"));
        m_host = new QWidget;
        auto* lay = new QVBoxLayout(m_host);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        m_area = new QWidget(m_host);
        m_view = new ViewController(m_area, m_host);
        lay->addWidget(m_view->buildToolbar(m_host));
        lay->addWidget(m_area, 1);
        lay->addWidget(m_view->statusStrip());
        m_view->styleToolbars();
        m_host->resize(1100, 760);
        m_host->show();
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host));

        m_picture = QImage(800, 600, QImage::Format_RGB32);
        m_picture.fill(QColor(240, 240, 230));
        for (int x = 0; x < 800; x += 100)
            for (int y = 0; y < 600; ++y)
                m_picture.setPixel(x, y, qRgb(0, 0, 0));
    }

    void cleanupTestCase() { delete m_host; }

    void noDocumentLeavesOnlyTheAlwaysCommands()
    {
        QStringList enabled;
        for (QAction* a : m_view->toolbar()->actions())
            if (!a->data().toString().isEmpty() && a->isEnabled())
                enabled << a->data().toString();
        QCOMPARE(enabled, (QStringList{"Open", "Scan", "Paste", "Airfoil", "InsertPDF"}));
        QVERIFY(!m_view->scaleTextBox()->isEnabled());
        QVERIFY(!m_view->toolbarAction(QStringLiteral("ZoomIn"))->isVisible());
        QVERIFY(!m_view->closeButtonWidget()->isVisible());
        m_view->setPrinterName(QStringLiteral("PDF"));
        QCOMPARE(m_view->toolbarAction(QStringLiteral("Print"))->toolTip(), QStringLiteral("Print"));
    }

    void pictureIsSharedAndLaidOut()
    {
        open(m_picture);
        QCOMPARE(m_view->picture().constBits(), m_picture.constBits());
        QCOMPARE(m_view->zoomValue(), 100);
        // Natural size 800 x 600 pixels; a display smaller than the area is centred.
        QCOMPARE(display()->displayRect().size(), QSizeF(800, 600));
        QCOMPARE(m_view->displayOrigin(), QPointF(315, 315));
        QVERIFY(m_view->toolbarAction(QStringLiteral("Zoom100"))->isChecked());
        QVERIFY(m_view->toolbarAction(QStringLiteral("Save"))->isEnabled());
        QVERIFY(!m_view->toolbarAction(QStringLiteral("Copy"))->isEnabled());
        // 800 px at 15 twips per pixel is 8.333 inches.
        QCOMPARE(m_view->physicalWidth(), 800 * 15 / 1440.0f);
        QApplication::processEvents(); // the toolbar lays out on its next pass
        QVERIFY(m_view->closeButtonWidget()->isVisible());
        QCOMPARE(m_view->closeButtonWidget()->toolTip(), QStringLiteral("Close Window"));
        QCOMPARE(m_view->toolbarAction(QStringLiteral("Print"))->toolTip(), QStringLiteral("Print (PDF)"));
    }

    void rulersOffFreeTheirRoomAtTheNextZoom()
    {
        open(m_picture);
        m_view->setShowRulers(false);
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("Rulers")), QStringLiteral("False"));
        QVERIFY(!m_area->findChild<QWidget*>(QStringLiteral("picRulerH"))->isVisible());
        QCOMPARE(m_view->displayOrigin(), QPointF(315, 315));
        m_view->zoomIn();
        QCOMPARE(m_view->displayOrigin(), QPointF(0, 0));
        m_view->setShowRulers(true);
        QVERIFY(m_area->findChild<QWidget*>(QStringLiteral("picRulerH"))->isVisible());
        QCOMPARE(m_view->displayOrigin(), QPointF(315, 315));
    }

    void scaleLineAndTypedLengthGiveThePhysicalSize()
    {
        open(m_picture);
        m_view->dispatchToolbar(QStringLiteral("Scale"));
        QVERIFY(m_view->toolbarAction(QStringLiteral("Scale"))->isChecked());
        // A slightly diagonal drag over 300 picture pixels snaps horizontal.
        drag(at(100, 200), at(400, 230));
        QVERIFY(m_view->scaleLineVisible());
        QCOMPARE(m_view->direction(), QLatin1Char('H'));
        QCOMPARE(m_view->scaleLine().dy(), 0.0);
        // 300 of 800 pixels of an 8.333-inch picture.
        QCOMPARE(m_view->scaleTextBox()->text(), QStringLiteral("3.125"));
        QCOMPARE(m_view->scaleTextBox()->selectedText(), QStringLiteral("3.125"));

        QTest::keyClicks(m_view->scaleTextBox(), QStringLiteral("12.5"));
        QCOMPARE(m_view->scaleTextBox()->text(), QStringLiteral("12.5"));
        QCOMPARE(m_view->physicalWidth(), 12.5f * 800 / 300);
        QCOMPARE(m_view->physicalHeight(), m_view->physicalWidth() * 600 / 800);
        QVERIFY(m_view->statusText().contains(QStringLiteral("Size: X=33.33 in Y=25 in")));
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure")), QStringLiteral("in"));

        // Letters are dropped; the size stays.
        QTest::keyClicks(m_view->scaleTextBox(), QStringLiteral("x"));
        QCOMPARE(m_view->scaleTextBox()->text(), QStringLiteral("12.5"));

        // A click on the unit box converts to millimetres.
        QLabel* unitBox = m_area->findChild<QLabel*>(QStringLiteral("txtlblScale2"));
        QVERIFY(unitBox);
        QTest::mouseClick(unitBox, Qt::LeftButton);
        QCOMPARE(m_view->unit(), Unit::Millimetre);
        QCOMPARE(unitBox->text(), QStringLiteral("mm"));
        QVERIFY(qAbs(m_view->physicalWidth() - 846.667f) < 0.01f);
        QCOMPARE(m_view->scaleTextBox()->text(), QStringLiteral("0"));
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure")), QStringLiteral("mm"));
        QTest::mouseClick(unitBox, Qt::LeftButton);
        QCOMPARE(m_view->unit(), Unit::Inch);
        QVERIFY(qAbs(m_view->physicalWidth() - 33.333f) < 0.001f);
    }

    void crosshairsFollowTheMeasuringTools()
    {
        open(m_picture);
        m_view->setShowCrosshairs(true);
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("Crosshairs")), QStringLiteral("True"));
        mouse(QEvent::MouseMove, at(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(!display()->crosshairsShown()); // Hand tool
        m_view->dispatchToolbar(QStringLiteral("Crop"));
        mouse(QEvent::MouseMove, at(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(display()->crosshairsShown());
        QCOMPARE(display()->crosshairsAt(), QPointF(at(300, 300)));
        // Over the background (outside the picture) they hide.
        mouse(QEvent::MouseMove, QPoint(2, m_area->height() / 2), Qt::NoButton, Qt::NoButton);
        QVERIFY(!display()->crosshairsShown());
        m_view->dispatchToolbar(QStringLiteral("Hand"));
        QVERIFY(!display()->crosshairsShown());
        m_view->setShowCrosshairs(false);
        m_view->dispatchToolbar(QStringLiteral("Scale"));
        mouse(QEvent::MouseMove, at(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(!display()->crosshairsShown());
    }

    void scaleBoxTakesAtMostSixTypedCharacters()
    {
        open(m_picture);
        m_view->dispatchToolbar(QStringLiteral("Scale"));
        drag(at(100, 100), at(400, 100));
        QTest::keyClicks(m_view->scaleTextBox(), QStringLiteral("1234567"));
        QCOMPARE(m_view->scaleTextBox()->text(), QStringLiteral("123456"));
        // Emptying the box shows 0 and keeps the size.
        const float before = m_view->physicalWidth();
        m_view->scaleTextBox()->selectAll();
        QTest::keyClick(m_view->scaleTextBox(), Qt::Key_Backspace);
        QCOMPARE(m_view->scaleTextBox()->text(), QStringLiteral("0"));
        QCOMPARE(m_view->physicalWidth(), before);
    }

    void zoomChangeHidesTheLineAndKeysZoom()
    {
        open(m_picture);
        m_view->dispatchToolbar(QStringLiteral("Scale"));
        drag(at(100, 100), at(300, 100));
        QVERIFY(m_view->scaleLineVisible());
        QTest::keyClick(m_view->scaleTextBox(), '+');
        QCOMPARE(m_view->zoomValue(), 110);
        QVERIFY(!m_view->scaleLineVisible());
        QCOMPARE(m_view->scaleTextBox()->text().contains(QLatin1Char('+')), false);
        QTest::keyClick(m_view->scaleTextBox(), '-');
        QCOMPARE(m_view->zoomValue(), 100);

        QWheelEvent wheel(QPointF(at(10, 10)), QPointF(display()->mapToGlobal(at(10, 10))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(display(), &wheel);
        QCOMPARE(m_view->zoomValue(), 95);
        QVERIFY(!m_view->toolbarAction(QStringLiteral("Zoom100"))->isChecked());
        // Over a scroll bar the wheel zooms too, and a turn to 100 % presses Zoom100.
        auto* vbar = m_area->findChild<QScrollBar*>(QStringLiteral("fscrVert"));
        QWheelEvent up(QPointF(2, 20), QPointF(vbar->mapToGlobal(QPoint(2, 20))), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vbar, &up);
        QCOMPARE(m_view->zoomValue(), 100);
        QVERIFY(m_view->toolbarAction(QStringLiteral("Zoom100"))->isChecked());
    }

    void cropRectangleGrowsOnlyRightAndDown()
    {
        open(m_picture);
        m_view->dispatchToolbar(QStringLiteral("Crop"));
        drag(at(400, 300), at(200, 100));
        QVERIFY(m_view->cropRectVisible());
        QCOMPARE(m_view->cropRect().size(), QSizeF(0, 0));
        QVERIFY(m_view->toolbarAction(QStringLiteral("Copy"))->isEnabled());
        drag(at(200, 100), at(500, 400));
        // Within a pixel: the centred display may sit at half a pixel.
        const QRect px = m_view->cropPixels();
        QVERIFY2(qAbs(px.left() - 200) <= 1 && qAbs(px.top() - 100) <= 1 && qAbs(px.width() - 300) <= 1 &&
                     qAbs(px.height() - 300) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(px.left()).arg(px.top()).arg(px.width()).arg(px.height())));
        // Any toolbar click removes it and disables Copy again.
        m_view->dispatchToolbar(QStringLiteral("Crop"));
        QVERIFY(!m_view->cropRectVisible());
        QVERIFY(!m_view->toolbarAction(QStringLiteral("Copy"))->isEnabled());
    }

    void handDragScrollsWithinLimits()
    {
        open(m_picture);
        m_view->setZoomValue(400);
        auto* hbar = m_area->findChild<QScrollBar*>(QStringLiteral("fscrHoriz"));
        auto* vbar = m_area->findChild<QScrollBar*>(QStringLiteral("fscrVert"));
        QVERIFY(hbar->isEnabled() && vbar->isEnabled());
        const QRectF before = display()->displayRect();
        drag(QPoint(600, 400), QPoint(500, 350));
        QCOMPARE(display()->displayRect().left(), before.left() - 100);
        QCOMPARE(hbar->value(), qRound(-before.left() * 15) + 1500);
        drag(QPoint(300, 300), QPoint(1000, 700));
        QCOMPARE(hbar->value(), hbar->minimum());
        QCOMPARE(vbar->value(), vbar->minimum());
        QCOMPARE(display()->displayRect().topLeft(), QPointF(315 / 15.0, 315 / 15.0));
    }

    void lockScalingKeepsTheWidthOfTheNextPicture()
    {
        open(m_picture);
        m_view->fullWidthScale(20.0f);
        QCOMPARE(m_view->physicalWidth(), 20.0f);
        m_view->setLockScaling(true);
        QImage other(300, 500, QImage::Format_RGB32);
        other.fill(Qt::white);
        const auto snapshot = m_view->takeOpenSnapshot();
        open(other);
        m_view->finishOpen(snapshot);
        QCOMPARE(m_view->physicalWidth(), 20.0f);
        QCOMPARE(m_view->physicalHeight(), 20.0f * 500 / 300);
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("Lock")), QStringLiteral("True"));

        m_view->setLockScaling(false);
        const auto again = m_view->takeOpenSnapshot();
        open(m_picture);
        m_view->setScaleText(QStringLiteral("7"));
        m_view->finishOpen(again);
        QCOMPARE(m_view->physicalWidth(), 7.0f);
    }

    void tabStripSharesTheBottomRowWithTheScrollBar()
    {
        open(m_picture);
        auto* tabs = new QTabBar;
        tabs->addTab(QStringLiteral("plan.png"));
        m_view->setTabStrip(tabs);
        m_view->arrangeWorkspace();
        auto* hbar = m_area->findChild<QScrollBar*>(QStringLiteral("fscrHoriz"));
        QVERIFY(tabs->isVisible());
        QCOMPARE(tabs->geometry().left(), 0);
        QCOMPARE(hbar->geometry().left(), tabs->geometry().width());
        QVERIFY(tabs->geometry().width() < m_area->width() / 2);
        for (int i = 0; i < 12; ++i)
            tabs->addTab(QStringLiteral("a rather long picture name %1.png").arg(i));
        m_view->arrangeWorkspace();
        QCOMPARE(tabs->geometry().width(), m_area->width() / 2);
        QCOMPARE(hbar->geometry().left(), m_area->width() / 2);
        m_view->showNoDocument();
        QVERIFY(!tabs->isVisible());
        QVERIFY(!hbar->isVisible());
        m_view->setTabStrip(nullptr);
        delete tabs;
    }

    void keysInTheScaleBoxLeaveThePhysicalSize()
    {
        // Keys that do not change the number never apply it, whatever the
        // zoom was when the line was laid (the full-width line of an open).
        open(m_picture);
        m_view->fullWidthScale(500.0f);
        const float width = m_view->physicalWidth(), height = m_view->physicalHeight();
        QCOMPARE(width, 500.0f);
        const struct {
            const char* zoom;
        } zooms[] = {{"Zoom100"}, {"FitWidth"}, {"35"}, {"250"}, {"Fit"}};
        const struct {
            Qt::Key key;
            char text;
        } keys[] = {{Qt::Key_Plus, '+'}, {Qt::Key_Minus, '-'}, {Qt::Key_Left, 0}, {Qt::Key_Right, 0},
                    {Qt::Key_Home, 0},   {Qt::Key_End, 0},    {Qt::Key_Tab, 0},  {Qt::Key_A, 'a'}};
        for (const auto& z : zooms) {
            const QString zoom = QLatin1String(z.zoom);
            if (zoom.at(0).isDigit())
                m_view->setZoomValue(zoom.toInt());
            else
                m_view->dispatchToolbar(zoom);
            for (const auto& k : keys) {
                m_view->scaleTextBox()->setFocus();
                QTRY_VERIFY(m_view->scaleTextBox()->hasFocus());
                if (k.text)
                    QTest::keyClick(m_view->scaleTextBox(), k.text);
                else
                    QTest::keyClick(m_view->scaleTextBox(), k.key);
                QVERIFY2(m_view->physicalWidth() == width && m_view->physicalHeight() == height,
                         qPrintable(QStringLiteral("%1, key %2: %3").arg(zoom).arg(int(k.key)).arg(m_view->physicalWidth())));
            }
        }
        // Typing a new number still applies it to the same stretch of picture.
        m_view->scaleTextBox()->setFocus();
        m_view->scaleTextBox()->selectAll();
        QTest::keyClicks(m_view->scaleTextBox(), QStringLiteral("250"));
        QCOMPARE(m_view->physicalWidth(), 250.0f);
    }

    void fullWidthLineMeasuresTheWholePicture()
    {
        // Drawn from the first to the last screen column of the picture, at
        // zooms whose display does not fall on whole pixels.
        open(m_picture);
        const float physical = 297.19f;
        m_view->fullWidthScale(physical);
        for (const char* zoom : {"100", "FitWidth", "37", "143"}) {
            if (QByteArray(zoom) == "FitWidth")
                m_view->zoomToWidth();
            else
                m_view->setZoomValue(QByteArray(zoom).toInt());
            m_view->dispatchToolbar(QStringLiteral("Scale"));
            const QRectF d = display()->displayRect();
            const int first = int(std::ceil(d.left())), last = int(std::ceil(d.right())) - 1;
            const int y = int(d.center().y());
            drag(QPoint(first, y), QPoint(last, y));
            QCOMPARE(m_view->scaleLinePixels().x1, 0.0);
            QCOMPARE(m_view->scaleLinePixels().x2, double(m_picture.width()));
            QCOMPARE(m_view->scaleTextBox()->text(), QStringLiteral("297.19"));
        }
        // The typed length makes exactly that width; the line stays on the
        // picture through a zoom change.
        m_view->scaleTextBox()->setFocus();
        m_view->scaleTextBox()->selectAll();
        QTest::keyClicks(m_view->scaleTextBox(), QStringLiteral("500"));
        QCOMPARE(m_view->physicalWidth(), 500.0f);
        m_view->zoomIn();
        m_view->setUnitFromMenu(m_view->unit()); // applies the box to the line again
        QCOMPARE(m_view->physicalWidth(), 500.0f);
    }

    void scaleLineFollowsScrolling()
    {
        open(m_picture);
        m_view->setZoomValue(400);
        m_view->dispatchToolbar(QStringLiteral("Scale"));
        drag(at(100, 100), at(150, 100));
        const QLineF before = m_view->scaleLine();
        auto* hbar = m_area->findChild<QScrollBar*>(QStringLiteral("fscrHoriz"));
        hbar->setValue(hbar->value() + 1500);
        QCOMPARE(m_view->scaleLine(), before.translated(-1500, 0));
        QCOMPARE(m_view->scaleTextBox()->text(), QStringLiteral("0.521")); // 50 of 800 px of 8.333 in
    }

    void largeScanZoomsToTheWindowAndBack()
    {
        // 12000 x 8000 pixels (one bit each, to stay small).
        QImage scan(12000, 8000, QImage::Format_Mono);
        scan.fill(1);
        open(scan);
        QVERIFY(m_view->zoomMaximum() >= 800);
        m_view->zoomToWindow();
        const int whole = m_view->zoomValue();
        QVERIFY2(whole < 10, qPrintable(QString::number(whole)));
        // The first fit shows the picture whole, inside the bars.
        const QRectF d = display()->displayRect();
        auto* vbar = m_area->findChild<QScrollBar*>(QStringLiteral("fscrVert"));
        auto* hbar = m_area->findChild<QScrollBar*>(QStringLiteral("fscrHoriz"));
        QVERIFY(d.left() >= 0 && d.top() >= 0);
        QVERIFY2(d.right() <= vbar->geometry().left() && d.bottom() <= hbar->geometry().top(),
                 qPrintable(QStringLiteral("%1 %2").arg(d.right()).arg(d.bottom())));
        QCOMPARE(m_view->zoomSlider()->percentText(), QStringLiteral("%1 %").arg(whole));
        m_view->zoomIn();
        QCOMPARE(m_view->zoomValue(), whole + 10);
        m_view->zoom100();
        QCOMPARE(m_view->zoomValue(), 100);
        QCOMPARE(m_view->zoomSlider()->percentText(), QStringLiteral("100 %"));
        m_view->mouseWheel(120);
        QCOMPARE(m_view->zoomValue(), 105);
        for (int i = 0; i < 12; ++i)
            m_view->zoomOut();
        QCOMPARE(m_view->zoomValue(), whole);
        m_view->setZoomValue(800);
        QCOMPARE(m_view->zoomValue(), 800);
        open(m_picture); // the next picture gets its own range
        QCOMPARE(m_view->zoomMinimum(), 10);
    }

    void scaleBoxShowsThreeDecimalsAndStaysOnANarrowToolbar()
    {
        // Nothing measured before: the width at screen resolution, shown as
        // a measured length is.
        m_view->showNoDocument();
        QImage wide(11695, 2, QImage::Format_Mono);
        wide.fill(1);
        const auto snapshot = m_view->takeOpenSnapshot();
        open(wide);
        m_view->finishOpen(snapshot);
        QCOMPARE(m_view->physicalWidth(), float(11695 * 15 / 1440.0));
        ScaleBox* box = m_view->scaleTextBox();
        QCOMPARE(box->text(), QStringLiteral("121.823"));
        QVERIFY(box->fontMetrics().horizontalAdvance(QStringLiteral("12345.678")) < box->contentsRect().width());

        // The box stays in view at any width; the zoom slider with its
        // percentage where there is room for it.
        const QSize was = m_host->size();
        for (int width : {1100, 800, 640, 480, 420}) {
            m_host->resize(width, was.height());
            QApplication::processEvents();
            for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(m_view->zoomSlider())}) {
                if (w == m_view->zoomSlider() && width < 640)
                    continue;
                const QRect r(w->mapTo(m_host, QPoint(0, 0)), w->size());
                QVERIFY2(w->isVisible() && r.right() < m_view->toolbar()->geometry().right(),
                         qPrintable(QStringLiteral("%1 at %2").arg(w->objectName()).arg(width)));
            }
            QVERIFY(m_view->toolbarAction(QStringLiteral("Hand"))->isVisible());
        }
        m_host->resize(was);
        QApplication::processEvents();
        QVERIFY(m_view->toolbarAction(QStringLiteral("Airfoil"))->isVisible());
    }

    void noDocumentClearsRulersAndScaleBox()
    {
        open(m_picture);
        m_view->fullWidthScale(20.0f);
        auto* ruler = m_area->findChild<RulerWidget*>(QStringLiteral("picRulerH"));
        QVERIFY(!ruler->shownTicks().majors.isEmpty());
        m_view->showNoDocument();
        QVERIFY(ruler->shownTicks().majors.isEmpty() && ruler->shownTicks().minors.isEmpty());
        QCOMPARE(ruler->shownLength(), 0.0);
        QCOMPARE(m_view->scaleTextBox()->text(), QString());
        QCOMPARE(m_view->zoomSlider()->percentText(), QString());
        // Resizing the window does not bring the ticks back.
        m_host->resize(m_host->width() + 10, m_host->height());
        QApplication::processEvents();
        QVERIFY(ruler->shownTicks().majors.isEmpty());
        m_host->resize(m_host->width() - 10, m_host->height());
    }

    void screenshot()
    {
        const QByteArray path = qgetenv("MOSARQ_VIEW_SCREENSHOT");
        if (path.isEmpty())
            QSKIP("no screenshot requested");
        open(m_picture);
        m_view->dispatchToolbar(QStringLiteral("Scale"));
        drag(at(100, 200), at(500, 200));
        QApplication::processEvents();
        QVERIFY(m_host->grab().save(QString::fromLocal8Bit(path)));
    }
};

QTEST_MAIN(TestViewController)
#include "test_viewcontroller.moc"
