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
    QWidget* host_ = nullptr;
    QWidget* area_ = nullptr;
    ViewController* view_ = nullptr;
    QImage picture_;

    DisplayWidget* Display() { return view_->Display(); }

    // Picture-area point (pixels) of a picture pixel at the current zoom.
    QPoint At(double px, double py)
    {
        const QRectF d = Display()->DisplayRect();
        return QPointF(d.left() + px * d.width() / picture_.width(), d.top() + py * d.height() / picture_.height())
            .toPoint();
    }

    void Mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(Display()->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(Display(), &e);
    }

    void Drag(const QPoint& from, const QPoint& to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            Mouse(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    void Open(const QImage& img)
    {
        view_->SetPicture(img);
        view_->SetZoomRange();
        view_->DispatchToolbar(QStringLiteral("Hand"));
        view_->SetZoomValue(100);
        view_->ZoomChangeReaction();
    }

private slots:
    void initTestCase()
    {
        Settings::Write(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure"), QStringLiteral("in"));
        host_ = new QWidget;
        auto* lay = new QVBoxLayout(host_);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        area_ = new QWidget(host_);
        view_ = new ViewController(area_, host_);
        lay->addWidget(view_->BuildToolbar(host_));
        lay->addWidget(area_, 1);
        lay->addWidget(view_->StatusStrip());
        view_->StyleToolbars();
        host_->resize(1100, 760);
        host_->show();
        host_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host_));

        picture_ = QImage(800, 600, QImage::Format_RGB32);
        picture_.fill(QColor(240, 240, 230));
        for (int x = 0; x < 800; x += 100)
            for (int y = 0; y < 600; ++y)
                picture_.setPixel(x, y, qRgb(0, 0, 0));
    }

    void cleanupTestCase() { delete host_; }

    void noDocumentLeavesOnlyTheAlwaysCommands()
    {
        QStringList enabled;
        for (QAction* a : view_->Toolbar()->actions())
            if (!a->data().toString().isEmpty() && a->isEnabled())
                enabled << a->data().toString();
        QCOMPARE(enabled, (QStringList{"Open", "Scan", "Paste", "Airfoil", "InsertPDF"}));
        QVERIFY(!view_->ScaleTextBox()->isEnabled());
        QVERIFY(!view_->ToolbarAction(QStringLiteral("ZoomIn"))->isVisible());
        QVERIFY(!view_->CloseButtonWidget()->isVisible());
        view_->SetPrinterName(QStringLiteral("PDF"));
        QCOMPARE(view_->ToolbarAction(QStringLiteral("Print"))->toolTip(), QStringLiteral("Print"));
    }

    void pictureIsSharedAndLaidOut()
    {
        Open(picture_);
        QCOMPARE(view_->Picture().constBits(), picture_.constBits());
        QCOMPARE(view_->ZoomValue(), 100);
        // Natural size 800 x 600 pixels; a display smaller than the area is centred.
        QCOMPARE(Display()->DisplayRect().size(), QSizeF(800, 600));
        QCOMPARE(view_->DisplayOrigin(), QPointF(315, 315));
        QVERIFY(view_->ToolbarAction(QStringLiteral("Zoom100"))->isChecked());
        QVERIFY(view_->ToolbarAction(QStringLiteral("Save"))->isEnabled());
        QVERIFY(!view_->ToolbarAction(QStringLiteral("Copy"))->isEnabled());
        // 800 px at 15 twips per pixel is 8.333 inches.
        QCOMPARE(view_->PhysicalWidth(), 800 * 15 / 1440.0f);
        QApplication::processEvents(); // the toolbar lays out on its next pass
        QVERIFY(view_->CloseButtonWidget()->isVisible());
        QCOMPARE(view_->CloseButtonWidget()->toolTip(), QStringLiteral("Close Window"));
        QCOMPARE(view_->ToolbarAction(QStringLiteral("Print"))->toolTip(), QStringLiteral("Print (PDF)"));
    }

    void rulersOffFreeTheirRoomAtTheNextZoom()
    {
        Open(picture_);
        view_->SetShowRulers(false);
        QCOMPARE(Settings::Read(QStringLiteral("Settings"), QStringLiteral("Rulers")), QStringLiteral("False"));
        QVERIFY(!area_->findChild<QWidget*>(QStringLiteral("picRulerH"))->isVisible());
        QCOMPARE(view_->DisplayOrigin(), QPointF(315, 315));
        view_->ZoomIn();
        QCOMPARE(view_->DisplayOrigin(), QPointF(0, 0));
        view_->SetShowRulers(true);
        QVERIFY(area_->findChild<QWidget*>(QStringLiteral("picRulerH"))->isVisible());
        QCOMPARE(view_->DisplayOrigin(), QPointF(315, 315));
    }

    void scaleLineAndTypedLengthGiveThePhysicalSize()
    {
        Open(picture_);
        view_->DispatchToolbar(QStringLiteral("Scale"));
        QVERIFY(view_->ToolbarAction(QStringLiteral("Scale"))->isChecked());
        // A slightly diagonal drag over 300 picture pixels snaps horizontal.
        Drag(At(100, 200), At(400, 230));
        QVERIFY(view_->ScaleLineVisible());
        QCOMPARE(view_->Direction(), QLatin1Char('H'));
        QCOMPARE(view_->ScaleLine().dy(), 0.0);
        // 300 of 800 pixels of an 8.333-inch picture.
        QCOMPARE(view_->ScaleTextBox()->text(), QStringLiteral("3.125"));
        QCOMPARE(view_->ScaleTextBox()->selectedText(), QStringLiteral("3.125"));

        QTest::keyClicks(view_->ScaleTextBox(), QStringLiteral("12.5"));
        QCOMPARE(view_->ScaleTextBox()->text(), QStringLiteral("12.5"));
        QCOMPARE(view_->PhysicalWidth(), 12.5f * 800 / 300);
        QCOMPARE(view_->PhysicalHeight(), view_->PhysicalWidth() * 600 / 800);
        QVERIFY(view_->StatusText().contains(QStringLiteral("Size: X=33.33 in Y=25 in")));
        QCOMPARE(Settings::Read(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure")), QStringLiteral("in"));

        // Letters are dropped; the size stays.
        QTest::keyClicks(view_->ScaleTextBox(), QStringLiteral("x"));
        QCOMPARE(view_->ScaleTextBox()->text(), QStringLiteral("12.5"));

        // A click on the unit box converts to millimetres.
        QLabel* unitBox = area_->findChild<QLabel*>(QStringLiteral("txtlblScale2"));
        QVERIFY(unitBox);
        QTest::mouseClick(unitBox, Qt::LeftButton);
        QCOMPARE(view_->Unit(), QStringLiteral("mm"));
        QCOMPARE(unitBox->text(), QStringLiteral("mm"));
        QVERIFY(qAbs(view_->PhysicalWidth() - 846.667f) < 0.01f);
        QCOMPARE(view_->ScaleTextBox()->text(), QStringLiteral("0"));
        QCOMPARE(Settings::Read(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure")), QStringLiteral("mm"));
        QTest::mouseClick(unitBox, Qt::LeftButton);
        QCOMPARE(view_->Unit(), QStringLiteral("in"));
        QVERIFY(qAbs(view_->PhysicalWidth() - 33.333f) < 0.001f);
    }

    void crosshairsFollowTheMeasuringTools()
    {
        Open(picture_);
        view_->SetShowCrosshairs(true);
        QCOMPARE(Settings::Read(QStringLiteral("Settings"), QStringLiteral("Crosshairs")), QStringLiteral("True"));
        Mouse(QEvent::MouseMove, At(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(!Display()->CrosshairsShown()); // Hand tool
        view_->DispatchToolbar(QStringLiteral("Crop"));
        Mouse(QEvent::MouseMove, At(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(Display()->CrosshairsShown());
        QCOMPARE(Display()->CrosshairsAt(), QPointF(At(300, 300)));
        // Over the background (outside the picture) they hide.
        Mouse(QEvent::MouseMove, QPoint(2, area_->height() / 2), Qt::NoButton, Qt::NoButton);
        QVERIFY(!Display()->CrosshairsShown());
        view_->DispatchToolbar(QStringLiteral("Hand"));
        QVERIFY(!Display()->CrosshairsShown());
        view_->SetShowCrosshairs(false);
        view_->DispatchToolbar(QStringLiteral("Scale"));
        Mouse(QEvent::MouseMove, At(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(!Display()->CrosshairsShown());
    }

    void scaleBoxTakesAtMostSixTypedCharacters()
    {
        Open(picture_);
        view_->DispatchToolbar(QStringLiteral("Scale"));
        Drag(At(100, 100), At(400, 100));
        QTest::keyClicks(view_->ScaleTextBox(), QStringLiteral("1234567"));
        QCOMPARE(view_->ScaleTextBox()->text(), QStringLiteral("123456"));
        // Emptying the box shows 0 and keeps the size.
        const float before = view_->PhysicalWidth();
        view_->ScaleTextBox()->selectAll();
        QTest::keyClick(view_->ScaleTextBox(), Qt::Key_Backspace);
        QCOMPARE(view_->ScaleTextBox()->text(), QStringLiteral("0"));
        QCOMPARE(view_->PhysicalWidth(), before);
    }

    void zoomChangeHidesTheLineAndKeysZoom()
    {
        Open(picture_);
        view_->DispatchToolbar(QStringLiteral("Scale"));
        Drag(At(100, 100), At(300, 100));
        QVERIFY(view_->ScaleLineVisible());
        QTest::keyClick(view_->ScaleTextBox(), '+');
        QCOMPARE(view_->ZoomValue(), 110);
        QVERIFY(!view_->ScaleLineVisible());
        QCOMPARE(view_->ScaleTextBox()->text().contains(QLatin1Char('+')), false);
        QTest::keyClick(view_->ScaleTextBox(), '-');
        QCOMPARE(view_->ZoomValue(), 100);

        QWheelEvent wheel(QPointF(At(10, 10)), QPointF(Display()->mapToGlobal(At(10, 10))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Display(), &wheel);
        QCOMPARE(view_->ZoomValue(), 95);
        QVERIFY(!view_->ToolbarAction(QStringLiteral("Zoom100"))->isChecked());
        // Over a scroll bar the wheel zooms too, and a turn to 100 % presses Zoom100.
        auto* vbar = area_->findChild<QScrollBar*>(QStringLiteral("fscrVert"));
        QWheelEvent up(QPointF(2, 20), QPointF(vbar->mapToGlobal(QPoint(2, 20))), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vbar, &up);
        QCOMPARE(view_->ZoomValue(), 100);
        QVERIFY(view_->ToolbarAction(QStringLiteral("Zoom100"))->isChecked());
    }

    void cropRectangleGrowsOnlyRightAndDown()
    {
        Open(picture_);
        view_->DispatchToolbar(QStringLiteral("Crop"));
        Drag(At(400, 300), At(200, 100));
        QVERIFY(view_->CropRectVisible());
        QCOMPARE(view_->CropRect().size(), QSizeF(0, 0));
        QVERIFY(view_->ToolbarAction(QStringLiteral("Copy"))->isEnabled());
        Drag(At(200, 100), At(500, 400));
        // Within a pixel: the centred display may sit at half a pixel.
        const QRect px = view_->CropPixels();
        QVERIFY2(qAbs(px.left() - 200) <= 1 && qAbs(px.top() - 100) <= 1 && qAbs(px.width() - 300) <= 1 &&
                     qAbs(px.height() - 300) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(px.left()).arg(px.top()).arg(px.width()).arg(px.height())));
        // Any toolbar click removes it and disables Copy again.
        view_->DispatchToolbar(QStringLiteral("Crop"));
        QVERIFY(!view_->CropRectVisible());
        QVERIFY(!view_->ToolbarAction(QStringLiteral("Copy"))->isEnabled());
    }

    void handDragScrollsWithinLimits()
    {
        Open(picture_);
        view_->SetZoomValue(400);
        auto* hbar = area_->findChild<QScrollBar*>(QStringLiteral("fscrHoriz"));
        auto* vbar = area_->findChild<QScrollBar*>(QStringLiteral("fscrVert"));
        QVERIFY(hbar->isEnabled() && vbar->isEnabled());
        const QRectF before = Display()->DisplayRect();
        Drag(QPoint(600, 400), QPoint(500, 350));
        QCOMPARE(Display()->DisplayRect().left(), before.left() - 100);
        QCOMPARE(hbar->value(), qRound(-before.left() * 15) + 1500);
        Drag(QPoint(300, 300), QPoint(1000, 700));
        QCOMPARE(hbar->value(), hbar->minimum());
        QCOMPARE(vbar->value(), vbar->minimum());
        QCOMPARE(Display()->DisplayRect().topLeft(), QPointF(315 / 15.0, 315 / 15.0));
    }

    void lockScalingKeepsTheWidthOfTheNextPicture()
    {
        Open(picture_);
        view_->FullWidthScale(20.0f);
        QCOMPARE(view_->PhysicalWidth(), 20.0f);
        view_->SetLockScaling(true);
        QImage other(300, 500, QImage::Format_RGB32);
        other.fill(Qt::white);
        const auto snapshot = view_->TakeOpenSnapshot();
        Open(other);
        view_->FinishOpen(snapshot);
        QCOMPARE(view_->PhysicalWidth(), 20.0f);
        QCOMPARE(view_->PhysicalHeight(), 20.0f * 500 / 300);
        QCOMPARE(Settings::Read(QStringLiteral("Settings"), QStringLiteral("Lock")), QStringLiteral("True"));

        view_->SetLockScaling(false);
        const auto again = view_->TakeOpenSnapshot();
        Open(picture_);
        view_->SetScaleText(QStringLiteral("7"));
        view_->FinishOpen(again);
        QCOMPARE(view_->PhysicalWidth(), 7.0f);
    }

    void tabStripSharesTheBottomRowWithTheScrollBar()
    {
        Open(picture_);
        auto* tabs = new QTabBar;
        tabs->addTab(QStringLiteral("plan.png"));
        view_->SetTabStrip(tabs);
        view_->ArrangeWorkspace();
        auto* hbar = area_->findChild<QScrollBar*>(QStringLiteral("fscrHoriz"));
        QVERIFY(tabs->isVisible());
        QCOMPARE(tabs->geometry().left(), 0);
        QCOMPARE(hbar->geometry().left(), tabs->geometry().width());
        QVERIFY(tabs->geometry().width() < area_->width() / 2);
        for (int i = 0; i < 12; ++i)
            tabs->addTab(QStringLiteral("a rather long picture name %1.png").arg(i));
        view_->ArrangeWorkspace();
        QCOMPARE(tabs->geometry().width(), area_->width() / 2);
        QCOMPARE(hbar->geometry().left(), area_->width() / 2);
        view_->ShowNoDocument();
        QVERIFY(!tabs->isVisible());
        QVERIFY(!hbar->isVisible());
        view_->SetTabStrip(nullptr);
        delete tabs;
    }

    void keysInTheScaleBoxLeaveThePhysicalSize()
    {
        // Keys that do not change the number never apply it, whatever the
        // zoom was when the line was laid (the full-width line of an open).
        Open(picture_);
        view_->FullWidthScale(500.0f);
        const float width = view_->PhysicalWidth(), height = view_->PhysicalHeight();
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
                view_->SetZoomValue(zoom.toInt());
            else
                view_->DispatchToolbar(zoom);
            for (const auto& k : keys) {
                view_->ScaleTextBox()->setFocus();
                QTRY_VERIFY(view_->ScaleTextBox()->hasFocus());
                if (k.text)
                    QTest::keyClick(view_->ScaleTextBox(), k.text);
                else
                    QTest::keyClick(view_->ScaleTextBox(), k.key);
                QVERIFY2(view_->PhysicalWidth() == width && view_->PhysicalHeight() == height,
                         qPrintable(QStringLiteral("%1, key %2: %3").arg(zoom).arg(int(k.key)).arg(view_->PhysicalWidth())));
            }
        }
        // Typing a new number still applies it to the same stretch of picture.
        view_->ScaleTextBox()->setFocus();
        view_->ScaleTextBox()->selectAll();
        QTest::keyClicks(view_->ScaleTextBox(), QStringLiteral("250"));
        QCOMPARE(view_->PhysicalWidth(), 250.0f);
    }

    void fullWidthLineMeasuresTheWholePicture()
    {
        // Drawn from the first to the last screen column of the picture, at
        // zooms whose display does not fall on whole pixels.
        Open(picture_);
        const float physical = 297.19f;
        view_->FullWidthScale(physical);
        for (const char* zoom : {"100", "FitWidth", "37", "143"}) {
            if (QByteArray(zoom) == "FitWidth")
                view_->ZoomToWidth();
            else
                view_->SetZoomValue(QByteArray(zoom).toInt());
            view_->DispatchToolbar(QStringLiteral("Scale"));
            const QRectF d = Display()->DisplayRect();
            const int first = int(std::ceil(d.left())), last = int(std::ceil(d.right())) - 1;
            const int y = int(d.center().y());
            Drag(QPoint(first, y), QPoint(last, y));
            QCOMPARE(view_->ScaleLinePixels().x1, 0.0);
            QCOMPARE(view_->ScaleLinePixels().x2, double(picture_.width()));
            QCOMPARE(view_->ScaleTextBox()->text(), QStringLiteral("297.19"));
        }
        // The typed length makes exactly that width; the line stays on the
        // picture through a zoom change.
        view_->ScaleTextBox()->setFocus();
        view_->ScaleTextBox()->selectAll();
        QTest::keyClicks(view_->ScaleTextBox(), QStringLiteral("500"));
        QCOMPARE(view_->PhysicalWidth(), 500.0f);
        view_->ZoomIn();
        view_->SetUnitFromMenu(view_->Unit()); // applies the box to the line again
        QCOMPARE(view_->PhysicalWidth(), 500.0f);
    }

    void scaleLineFollowsScrolling()
    {
        Open(picture_);
        view_->SetZoomValue(400);
        view_->DispatchToolbar(QStringLiteral("Scale"));
        Drag(At(100, 100), At(150, 100));
        const QLineF before = view_->ScaleLine();
        auto* hbar = area_->findChild<QScrollBar*>(QStringLiteral("fscrHoriz"));
        hbar->setValue(hbar->value() + 1500);
        QCOMPARE(view_->ScaleLine(), before.translated(-1500, 0));
        QCOMPARE(view_->ScaleTextBox()->text(), QStringLiteral("0.521")); // 50 of 800 px of 8.333 in
    }

    void largeScanZoomsToTheWindowAndBack()
    {
        // 12000 x 8000 pixels (one bit each, to stay small).
        QImage scan(12000, 8000, QImage::Format_Mono);
        scan.fill(1);
        Open(scan);
        QVERIFY(view_->ZoomMaximum() >= 800);
        view_->ZoomToWindow();
        const int whole = view_->ZoomValue();
        QVERIFY2(whole < 10, qPrintable(QString::number(whole)));
        // The first fit shows the picture whole, inside the bars.
        const QRectF d = Display()->DisplayRect();
        auto* vbar = area_->findChild<QScrollBar*>(QStringLiteral("fscrVert"));
        auto* hbar = area_->findChild<QScrollBar*>(QStringLiteral("fscrHoriz"));
        QVERIFY(d.left() >= 0 && d.top() >= 0);
        QVERIFY2(d.right() <= vbar->geometry().left() && d.bottom() <= hbar->geometry().top(),
                 qPrintable(QStringLiteral("%1 %2").arg(d.right()).arg(d.bottom())));
        QCOMPARE(view_->ZoomSlider()->PercentText(), QStringLiteral("%1 %").arg(whole));
        view_->ZoomIn();
        QCOMPARE(view_->ZoomValue(), whole + 10);
        view_->Zoom100();
        QCOMPARE(view_->ZoomValue(), 100);
        QCOMPARE(view_->ZoomSlider()->PercentText(), QStringLiteral("100 %"));
        view_->MouseWheel(120);
        QCOMPARE(view_->ZoomValue(), 105);
        for (int i = 0; i < 12; ++i)
            view_->ZoomOut();
        QCOMPARE(view_->ZoomValue(), whole);
        view_->SetZoomValue(800);
        QCOMPARE(view_->ZoomValue(), 800);
        Open(picture_); // the next picture gets its own range
        QCOMPARE(view_->ZoomMinimum(), 10);
    }

    void scaleBoxShowsThreeDecimalsAndStaysOnANarrowToolbar()
    {
        // Nothing measured before: the width at screen resolution, shown as
        // a measured length is.
        view_->ShowNoDocument();
        QImage wide(11695, 2, QImage::Format_Mono);
        wide.fill(1);
        const auto snapshot = view_->TakeOpenSnapshot();
        Open(wide);
        view_->FinishOpen(snapshot);
        QCOMPARE(view_->PhysicalWidth(), float(11695 * 15 / 1440.0));
        ScaleBox* box = view_->ScaleTextBox();
        QCOMPARE(box->text(), QStringLiteral("121.823"));
        QVERIFY(box->fontMetrics().horizontalAdvance(QStringLiteral("12345.678")) < box->contentsRect().width());

        // The box stays in view at any width; the zoom slider with its
        // percentage where there is room for it.
        const QSize was = host_->size();
        for (int width : {1100, 800, 640, 480, 420}) {
            host_->resize(width, was.height());
            QApplication::processEvents();
            for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(view_->ZoomSlider())}) {
                if (w == view_->ZoomSlider() && width < 640)
                    continue;
                const QRect r(w->mapTo(host_, QPoint(0, 0)), w->size());
                QVERIFY2(w->isVisible() && r.right() < view_->Toolbar()->geometry().right(),
                         qPrintable(QStringLiteral("%1 at %2").arg(w->objectName()).arg(width)));
            }
            QVERIFY(view_->ToolbarAction(QStringLiteral("Hand"))->isVisible());
        }
        host_->resize(was);
        QApplication::processEvents();
        QVERIFY(view_->ToolbarAction(QStringLiteral("Airfoil"))->isVisible());
    }

    void noDocumentClearsRulersAndScaleBox()
    {
        Open(picture_);
        view_->FullWidthScale(20.0f);
        auto* ruler = area_->findChild<RulerWidget*>(QStringLiteral("picRulerH"));
        QVERIFY(!ruler->ShownTicks().majors.isEmpty());
        view_->ShowNoDocument();
        QVERIFY(ruler->ShownTicks().majors.isEmpty() && ruler->ShownTicks().minors.isEmpty());
        QCOMPARE(ruler->ShownLength(), 0.0);
        QCOMPARE(view_->ScaleTextBox()->text(), QString());
        QCOMPARE(view_->ZoomSlider()->PercentText(), QString());
        // Resizing the window does not bring the ticks back.
        host_->resize(host_->width() + 10, host_->height());
        QApplication::processEvents();
        QVERIFY(ruler->ShownTicks().majors.isEmpty());
        host_->resize(host_->width() - 10, host_->height());
    }

    void screenshot()
    {
        const QByteArray path = qgetenv("MOSARQ_VIEW_SCREENSHOT");
        if (path.isEmpty())
            QSKIP("no screenshot requested");
        Open(picture_);
        view_->DispatchToolbar(QStringLiteral("Scale"));
        Drag(At(100, 200), At(500, 200));
        QApplication::processEvents();
        QVERIFY(host_->grab().save(QString::fromLocal8Bit(path)));
    }
};

QTEST_MAIN(TestViewController)
#include "test_viewcontroller.moc"
