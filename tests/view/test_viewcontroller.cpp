/*
 * Runs the picture area inside a host widget laid out like a main window, with a toolbar, the area
 * and the status strip. It drives the area with real clicks, keys and wheel turns, plus mouse
 * events sent straight to the display widget. Each slot reopens a picture through open(), which
 * sets the zoom range, selects the hand tool and returns to 100 %. The controller, the settings
 * and the window persist between slots, which Qt Test runs in declaration order.
 * noDocumentLeavesOnlyTheAlwaysCommands relies on running before any picture is opened.
 */
#include "core/Settings.h"
#include "view/models/ViewMath.h"
#include "view/widgets/CloseButton.h"
#include "view/widgets/CommandActions.h"
#include "view/widgets/DisplayWidget.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/PointerToolController.h"
#include "view/widgets/RulerWidget.h"
#include "view/widgets/ScaleBox.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ToolbarButton.h"
#include "view/widgets/ViewController.h"
#include "view/widgets/ViewToolBar.h"
#include "view/widgets/ZoomWidget.h"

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
    // Owns the whole widget tree; it is deleted once, in cleanupTestCase.
    QWidget* m_host = nullptr;
    // The ViewController fills this widget with the display, rulers, scroll bars and scale
    // controls; tests look up those children in it by object name.
    QWidget* m_area = nullptr;
    ViewController* m_view = nullptr;
    // at() converts pixel coordinates of this picture, so it must be the picture that is open
    // whenever at() is used.
    QImage m_picture;

    PictureView& view() { return m_view->pictureView(); }
    ScaleController& scale() { return m_view->scale(); }
    PointerToolController& tools() { return m_view->tools(); }
    ScaleBox* scaleEdit() { return m_view->scale().scaleEdit(); }
    DisplayWidget* display() { return view().display(); }
    QAction* action(Command c) { return m_view->action(c); }
    ToolbarButton* button(Command c) { return m_view->viewToolBar().button(c); }

    // A click on a toolbar button, as the user makes it.
    void click(Command c)
    {
        ToolbarButton* b = button(c);
        // A hidden button cannot be clicked. A button dropped from a narrow toolbar therefore
        // fails here instead of silently missing the click.
        QVERIFY(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Picture-area point (pixels) of a picture pixel at the current zoom.
    QPoint at(double px, double py)
    {
        // At 100 % the display is 800 x 600 pixels, so picture pixel (100, 200) lands at the
        // display's top-left plus (100, 200). toPoint rounds, which can be one off where the
        // display sits at a fractional position.
        const QRectF d = display()->displayRect();
        return QPointF(d.left() + px * d.width() / m_picture.width(), d.top() + py * d.height() / m_picture.height())
            .toPoint();
    }

    void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The event goes directly to the display widget, with the global position derived from the
        // local one, so no real cursor is involved.
        QMouseEvent e(type, QPointF(pos), QPointF(display()->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(display(), &e);
    }

    void drag(const QPoint& from, const QPoint& to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Four intermediate moves with the left button held make the tool see a drag, not a click.
        // The last move lands exactly on the end point before the release.
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    void open(const QImage& img)
    {
        // setZoomRange runs after setPicture and before setZoomValue, so 100 % is checked against
        // this picture's own range. The Hand Tool click also ends any scale or crop drawing left
        // by the previous slot.
        m_view->setPicture(img);
        view().setZoomRange();
        click(Command::HandTool);
        view().setZoomValue(100);
        view().refreshZoom();
    }

private slots:
    void initTestCase()
    {
        // Starting in inches makes the expected sizes below come out in inches, whatever an
        // earlier run stored.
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
        m_host->resize(1100, 760);
        m_host->show();
        m_host->activateWindow();
        // The window must be active for the focus checks on the scale box.
        QVERIFY(QTest::qWaitForWindowActive(m_host));

        // Light background with a black column every 100 pixels; the tests depend on its size and
        // on its shared bits.
        m_picture = QImage(800, 600, QImage::Format_RGB32);
        m_picture.fill(QColor(240, 240, 230));
        for (int x = 0; x < 800; x += 100)
            for (int y = 0; y < 600; ++y)
                m_picture.setPixel(x, y, qRgb(0, 0, 0));
    }

    void cleanupTestCase() { delete m_host; }

    void toolbarKeepsItsOrder()
    {
        // Buttons by tool tip, "|" for a separator, the scale group, the
        // zoom widget and the close button at the right end.
        QStringList items;
        // Buttons are listed by tool tip, other widgets by object name and separators as "|".
        // Actions with neither are skipped.
        QToolBar* bar = m_view->toolbar();
        for (QAction* a : bar->actions()) {
            QWidget* w = bar->widgetForAction(a);
            if (a->isSeparator())
                items << QStringLiteral("|");
            else if (auto* b = qobject_cast<ToolbarButton*>(w))
                items << b->defaultAction()->toolTip();
            else if (w && !w->objectName().isEmpty())
                items << w->objectName();
        }
        QCOMPARE(items, (QStringList{"Open", "Scan or Capture Image", "Save", "|", "Print", "Crop and Print",
                                     "Print Preview", "|", "Copy", "Paste", "|", "Hand Tool", "Scale Tool",
                                     "Crop Tool", "|", "Rescale", "Notes", "Airfoils", "|", "scaleGroup", "|",
                                     "Zoom to 100%", "Zoom to Width", "Zoom to Window", "Insert PDF Page",
                                     "zoomSlider", "closeButton"}));
    }

    void noDocumentLeavesOnlyTheAlwaysCommands()
    {
        QList<Command> enabled;
        for (Command c : {Command::Open, Command::Scan, Command::Save, Command::PrintNow, Command::PrintCrop,
                          Command::PrintPreview, Command::Copy, Command::Paste, Command::HandTool, Command::ScaleTool,
                          Command::CropTool, Command::Rescale, Command::Notes, Command::Airfoils, Command::Zoom100,
                          Command::ZoomToWidth, Command::ZoomToWindow, Command::InsertPdfPage})
            if (button(c)->isEnabled())
                enabled << c;
        // With no picture only these five are enabled; the list follows the order of the loop
        // above.
        QCOMPARE(enabled, (QList<Command>{Command::Open, Command::Scan, Command::Paste, Command::Airfoils,
                                          Command::InsertPdfPage}));
        QVERIFY(!scaleEdit()->isEnabled());
        QVERIFY(!m_view->viewToolBar().zoomSlider()->isEnabled());
        // The zoom widget's minus and plus stand for Zoom Out and Zoom In.
        QVERIFY(!button(Command::ZoomIn) && !button(Command::ZoomOut));
        QVERIFY(!m_view->viewToolBar().closeButton()->isVisible());
        // With no document the printer name stays out of the tool tip. Once a picture is open it
        // shows as "Print (PDF)".
        m_view->setPrinterName(QStringLiteral("PDF"));
        QCOMPARE(action(Command::PrintNow)->toolTip(), QStringLiteral("Print"));
    }

    void pictureIsSharedAndLaidOut()
    {
        open(m_picture);
        // Equal bits show the controller shares the image instead of holding a copy.
        QCOMPARE(m_view->picture().constBits(), m_picture.constBits());
        QCOMPARE(view().zoomValue(), 100);
        // Natural size 800 x 600 pixels; a display smaller than the area is centred.
        QCOMPARE(display()->displayRect().size(), QSizeF(800, 600));
        // The origin is in twips: 315 / 15 = 21 pixels. handDragScrollsWithinLimits expects the
        // same top-left after scrolling fully back.
        QCOMPARE(view().displayOrigin(), QPointF(315, 315));
        QVERIFY(button(Command::Zoom100)->isChecked());
        QVERIFY(action(Command::Save)->isEnabled());
        QVERIFY(!action(Command::Copy)->isEnabled());
        // 800 px at 15 twips per pixel is 8.333 inches.
        QCOMPARE(scale().physicalWidth(), 800 * 15 / 1440.0f);
        QApplication::processEvents(); // the toolbar lays out on its next pass
        QVERIFY(m_view->viewToolBar().closeButton()->isVisible());
        QCOMPARE(m_view->viewToolBar().closeButton()->toolTip(), QStringLiteral("Close Window"));
        QCOMPARE(action(Command::PrintNow)->toolTip(), QStringLiteral("Print (PDF)"));
    }

    void rulersOffFreeTheirRoomAtTheNextZoom()
    {
        open(m_picture);
        // Unchecking writes the setting and hides the ruler at once. The display keeps its origin
        // until the next zoom lays it out again.
        action(Command::ShowRulers)->setChecked(false);
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("Rulers")), QStringLiteral("False"));
        QVERIFY(!m_area->findChild<QWidget*>(QStringLiteral("horizontalRuler"))->isVisible());
        QCOMPARE(view().displayOrigin(), QPointF(315, 315));
        view().zoomIn();
        QCOMPARE(view().displayOrigin(), QPointF(0, 0));
        // Turning the rulers back on restores the origin without waiting for a zoom.
        action(Command::ShowRulers)->setChecked(true);
        QVERIFY(m_area->findChild<QWidget*>(QStringLiteral("horizontalRuler"))->isVisible());
        QCOMPARE(view().displayOrigin(), QPointF(315, 315));
    }

    void scaleLineAndTypedLengthGiveThePhysicalSize()
    {
        open(m_picture);
        click(Command::ScaleTool);
        QVERIFY(action(Command::ScaleTool)->isChecked());
        // A slightly diagonal drag over 300 picture pixels snaps horizontal.
        drag(at(100, 200), at(400, 230));
        QVERIFY(tools().scaleLineVisible());
        QCOMPARE(scale().model().direction(), QLatin1Char('H'));
        // Snapping flattens the line, dropping the 30-pixel vertical part of the drag.
        QCOMPARE(tools().scaleLine().dy(), 0.0);
        // 300 of 800 pixels of an 8.333-inch picture.
        QCOMPARE(scaleEdit()->text(), QStringLiteral("3.125"));
        // The measured length is selected, so the next keys replace it instead of appending.
        QCOMPARE(scaleEdit()->selectedText(), QStringLiteral("3.125"));

        QTest::keyClicks(scaleEdit(), QStringLiteral("12.5"));
        QCOMPARE(scaleEdit()->text(), QStringLiteral("12.5"));
        // 12.5 over 300 of 800 pixels makes the width 12.5 * 800 / 300 = 33.33 in. The height
        // keeps the 600 / 800 proportion, 25 in.
        QCOMPARE(scale().physicalWidth(), 12.5f * 800 / 300);
        QCOMPARE(scale().physicalHeight(), scale().physicalWidth() * 600 / 800);
        QVERIFY(view().statusText().contains(QStringLiteral("Size: X=33.33 in Y=25 in")));
        // Typing a length leaves the stored unit alone.
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure")), QStringLiteral("in"));

        // Letters are dropped; the size stays.
        QTest::keyClicks(scaleEdit(), QStringLiteral("x"));
        QCOMPARE(scaleEdit()->text(), QStringLiteral("12.5"));

        // A click on the unit box converts to millimetres.
        QLabel* unitBox = m_area->findChild<QLabel*>(QStringLiteral("unitBox"));
        QVERIFY(unitBox);
        // 33.333 in * 25.4 = 846.667 mm. The box goes to 0 and the unit setting becomes mm.
        QTest::mouseClick(unitBox, Qt::LeftButton);
        QCOMPARE(scale().unit(), Unit::Millimetre);
        QCOMPARE(unitBox->text(), QStringLiteral("mm"));
        QVERIFY(qAbs(scale().physicalWidth() - 846.667f) < 0.01f);
        QCOMPARE(scaleEdit()->text(), QStringLiteral("0"));
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("UnitOfMeasure")), QStringLiteral("mm"));
        QTest::mouseClick(unitBox, Qt::LeftButton);
        QCOMPARE(scale().unit(), Unit::Inch);
        // Switching back to inches returns 33.333 within rounding.
        QVERIFY(qAbs(scale().physicalWidth() - 33.333f) < 0.001f);
    }

    void crosshairsFollowTheMeasuringTools()
    {
        open(m_picture);
        action(Command::ShowCrosshairs)->setChecked(true);
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("Crosshairs")), QStringLiteral("True"));
        // The move carries no button, so it only updates the crosshairs.
        mouse(QEvent::MouseMove, at(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(!display()->crosshairsShown()); // Hand tool
        // With the crop tool the crosshairs track the pointer, at exactly the rounded area point.
        click(Command::CropTool);
        mouse(QEvent::MouseMove, at(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(display()->crosshairsShown());
        QCOMPARE(display()->crosshairsAt(), QPointF(at(300, 300)));
        // Over the background (outside the picture) they hide.
        mouse(QEvent::MouseMove, QPoint(2, m_area->height() / 2), Qt::NoButton, Qt::NoButton);
        QVERIFY(!display()->crosshairsShown());
        click(Command::HandTool);
        // Switching to the hand tool hides them without any move.
        QVERIFY(!display()->crosshairsShown());
        // With the setting off, even the scale tool shows none.
        action(Command::ShowCrosshairs)->setChecked(false);
        click(Command::ScaleTool);
        mouse(QEvent::MouseMove, at(300, 300), Qt::NoButton, Qt::NoButton);
        QVERIFY(!display()->crosshairsShown());
    }

    void scaleBoxTakesAtMostSixTypedCharacters()
    {
        open(m_picture);
        click(Command::ScaleTool);
        // After the drag the box holds the selected measurement. The first key replaces it, so
        // seven keys leave six characters.
        drag(at(100, 100), at(400, 100));
        QTest::keyClicks(scaleEdit(), QStringLiteral("1234567"));
        QCOMPARE(scaleEdit()->text(), QStringLiteral("123456"));
        // Emptying the box shows 0 and keeps the size.
        const float before = scale().physicalWidth();
        // Backspace on a full selection empties the box. It shows 0 but applies nothing, so the
        // width is unchanged.
        scaleEdit()->selectAll();
        QTest::keyClick(scaleEdit(), Qt::Key_Backspace);
        QCOMPARE(scaleEdit()->text(), QStringLiteral("0"));
        QCOMPARE(scale().physicalWidth(), before);
    }

    void zoomChangeHidesTheLineAndKeysZoom()
    {
        open(m_picture);
        click(Command::ScaleTool);
        drag(at(100, 100), at(300, 100));
        QVERIFY(tools().scaleLineVisible());
        // In the scale box '+' and '-' step the zoom by 10 % instead of typing, and the zoom
        // change hides the scale line.
        QTest::keyClick(scaleEdit(), '+');
        QCOMPARE(view().zoomValue(), 110);
        QVERIFY(!tools().scaleLineVisible());
        QCOMPARE(scaleEdit()->text().contains(QLatin1Char('+')), false);
        QTest::keyClick(scaleEdit(), '-');
        QCOMPARE(view().zoomValue(), 100);

        // A wheel notch of -120 over the display zooms out by 5 %, from 100 to 95, which unchecks
        // Zoom100.
        QWheelEvent wheel(QPointF(at(10, 10)), QPointF(display()->mapToGlobal(at(10, 10))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(display(), &wheel);
        QCOMPARE(view().zoomValue(), 95);
        QVERIFY(!button(Command::Zoom100)->isChecked());
        // Over a scroll bar the wheel zooms too, and a turn to 100 % presses Zoom100.
        auto* vbar = m_area->findChild<QScrollBar*>(QStringLiteral("verticalScrollBar"));
        // Over the vertical scroll bar a +120 notch zooms too, back to 100 %, which checks
        // Zoom100.
        QWheelEvent up(QPointF(2, 20), QPointF(vbar->mapToGlobal(QPoint(2, 20))), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vbar, &up);
        QCOMPARE(view().zoomValue(), 100);
        QVERIFY(button(Command::Zoom100)->isChecked());
    }

    void cropRectangleGrowsOnlyRightAndDown()
    {
        open(m_picture);
        click(Command::CropTool);
        // Dragging up and left from the press leaves a visible rectangle of zero size, and even
        // that enables Copy.
        drag(at(400, 300), at(200, 100));
        QVERIFY(tools().cropRectVisible());
        QCOMPARE(tools().cropRect().size(), QSizeF(0, 0));
        QVERIFY(action(Command::Copy)->isEnabled());
        // A second drag starts a new rectangle at its own press point.
        drag(at(200, 100), at(500, 400));
        // Within a pixel: the centred display may sit at half a pixel.
        const QRect px = tools().cropPixels();
        QVERIFY2(qAbs(px.left() - 200) <= 1 && qAbs(px.top() - 100) <= 1 && qAbs(px.width() - 300) <= 1 &&
                     qAbs(px.height() - 300) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(px.left()).arg(px.top()).arg(px.width()).arg(px.height())));
        // Any toolbar click removes it and disables Copy again.
        click(Command::CropTool);
        QVERIFY(!tools().cropRectVisible());
        QVERIFY(!action(Command::Copy)->isEnabled());
    }

    void handDragScrollsWithinLimits()
    {
        open(m_picture);
        // At 400 % the picture is 3200 x 2400 pixels, larger than the area, so both bars are
        // enabled.
        view().setZoomValue(400);
        auto* hbar = m_area->findChild<QScrollBar*>(QStringLiteral("horizontalScrollBar"));
        auto* vbar = m_area->findChild<QScrollBar*>(QStringLiteral("verticalScrollBar"));
        QVERIFY(hbar->isEnabled() && vbar->isEnabled());
        const QRectF before = display()->displayRect();
        // A drag 100 pixels left moves the display 100 pixels left. The bar value is the display's
        // negated left in twips, so it rises by 100 * 15 = 1500.
        drag(QPoint(600, 400), QPoint(500, 350));
        QCOMPARE(display()->displayRect().left(), before.left() - 100);
        QCOMPARE(hbar->value(), qRound(-before.left() * 15) + 1500);
        // A long drag right and down clamps both bars at their minimum. There the display sits at
        // the 315-twip origin, 21 pixels in.
        drag(QPoint(300, 300), QPoint(1000, 700));
        QCOMPARE(hbar->value(), hbar->minimum());
        QCOMPARE(vbar->value(), vbar->minimum());
        QCOMPARE(display()->displayRect().topLeft(), QPointF(315 / 15.0, 315 / 15.0));
    }

    void lockScalingKeepsTheWidthOfTheNextPicture()
    {
        open(m_picture);
        // Sets the width to exactly 20; the height follows the picture's proportion.
        scale().fullWidthScale(20.0f);
        QCOMPARE(scale().physicalWidth(), 20.0f);
        action(Command::LockScaling)->setChecked(true);
        QImage other(300, 500, QImage::Format_RGB32);
        other.fill(Qt::white);
        // The snapshot is taken before open() and handed to finishOpen() after it. With Lock
        // Scaling on, the width 20 carries over and the height follows the new picture: 20 * 500 /
        // 300.
        const auto snapshot = scale().takeOpenSnapshot();
        open(other);
        scale().finishOpen(snapshot);
        QCOMPARE(scale().physicalWidth(), 20.0f);
        QCOMPARE(scale().physicalHeight(), 20.0f * 500 / 300);
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("Lock")), QStringLiteral("True"));

        action(Command::LockScaling)->setChecked(false);
        const auto again = scale().takeOpenSnapshot();
        open(m_picture);
        // With the lock off, a length set between open and finishOpen decides the width, here 7.
        scale().setScaleText(QStringLiteral("7"));
        scale().finishOpen(again);
        QCOMPARE(scale().physicalWidth(), 7.0f);
    }

    void tabStripSharesTheBottomRowWithTheScrollBar()
    {
        open(m_picture);
        auto* tabs = new QTabBar;
        tabs->addTab(QStringLiteral("plan.png"));
        // The strip sits at the left of the bottom row and the horizontal bar starts where it
        // ends. arrangeWorkspace applies the new layout.
        m_view->setTabStrip(tabs);
        view().arrangeWorkspace();
        auto* hbar = m_area->findChild<QScrollBar*>(QStringLiteral("horizontalScrollBar"));
        QVERIFY(tabs->isVisible());
        QCOMPARE(tabs->geometry().left(), 0);
        QCOMPARE(hbar->geometry().left(), tabs->geometry().width());
        QVERIFY(tabs->geometry().width() < m_area->width() / 2);
        // Twelve long names would need more than half the area, so the strip is capped at half and
        // the bar starts at that point.
        for (int i = 0; i < 12; ++i)
            tabs->addTab(QStringLiteral("a rather long picture name %1.png").arg(i));
        view().arrangeWorkspace();
        QCOMPARE(tabs->geometry().width(), m_area->width() / 2);
        QCOMPARE(hbar->geometry().left(), m_area->width() / 2);
        // With no document both the strip and the bar are hidden.
        m_view->showNoDocument();
        QVERIFY(!tabs->isVisible());
        QVERIFY(!hbar->isVisible());
        // The strip is detached from the controller before the test deletes it, since the test
        // created it.
        m_view->setTabStrip(nullptr);
        delete tabs;
    }

    void keysInTheScaleBoxLeaveThePhysicalSize()
    {
        // Keys that do not change the number never apply it, whatever the
        // zoom was when the line was laid (the full-width line of an open).
        open(m_picture);
        scale().fullWidthScale(500.0f);
        const float width = scale().physicalWidth(), height = scale().physicalHeight();
        QCOMPARE(width, 500.0f);
        const struct {
            int percent; // 0: the button's zoom
            Command button;
        } zooms[] = {{0, Command::Zoom100}, {0, Command::ZoomToWidth}, {35}, {250}, {0, Command::ZoomToWindow}};
        const struct {
            Qt::Key key;
            char text;
        } keys[] = {{Qt::Key_Plus, '+'}, {Qt::Key_Minus, '-'}, {Qt::Key_Left, 0}, {Qt::Key_Right, 0},
                    {Qt::Key_Home, 0},   {Qt::Key_End, 0},    {Qt::Key_Tab, 0},  {Qt::Key_A, 'a'}};
        // Each zoom is reached by its button or set directly, then every key is pressed with the
        // box focused. '+' and '-' change the zoom, while the others move the cursor, leave the
        // box or are filtered out. None may change either size.
        for (const auto& z : zooms) {
            if (z.percent)
                view().setZoomValue(z.percent);
            else
                click(z.button);
            const int zoom = view().zoomValue();
            for (const auto& k : keys) {
                scaleEdit()->setFocus();
                // Focus can leave the box, as after Tab, and returns through the event loop, so
                // the test waits for it before each key.
                QTRY_VERIFY(scaleEdit()->hasFocus());
                if (k.text)
                    QTest::keyClick(scaleEdit(), k.text);
                else
                    QTest::keyClick(scaleEdit(), k.key);
                QVERIFY2(scale().physicalWidth() == width && scale().physicalHeight() == height,
                         qPrintable(QStringLiteral("%1, key %2: %3").arg(zoom).arg(int(k.key)).arg(scale().physicalWidth())));
            }
        }
        // Typing a new number still applies it to the same stretch of picture.
        scaleEdit()->setFocus();
        scaleEdit()->selectAll();
        // The selection is replaced, so 250 applies to the full-width line and gives exactly 250.
        QTest::keyClicks(scaleEdit(), QStringLiteral("250"));
        QCOMPARE(scale().physicalWidth(), 250.0f);
    }

    void fullWidthLineMeasuresTheWholePicture()
    {
        // Drawn from the first to the last screen column of the picture, at
        // zooms whose display does not fall on whole pixels.
        open(m_picture);
        const float physical = 297.19f;
        scale().fullWidthScale(physical);
        for (const char* zoom : {"100", "FitWidth", "37", "143"}) {
            if (QByteArray(zoom) == "FitWidth")
                view().zoomToWidth();
            else
                view().setZoomValue(QByteArray(zoom).toInt());
            click(Command::ScaleTool);
            const QRectF d = display()->displayRect();
            // The first screen column is the first whole pixel at or right of the display's left,
            // and the last is the one before the rounded-up right edge. At 37 % or 143 % these
            // edges are fractional.
            const int first = int(std::ceil(d.left())), last = int(std::ceil(d.right())) - 1;
            const int y = int(d.center().y());
            drag(QPoint(first, y), QPoint(last, y));
            // The line maps back to pixel 0 and pixel 800 exactly, so it reads as the whole width,
            // 297.19.
            QCOMPARE(tools().scaleLinePixels().x1, 0.0);
            QCOMPARE(tools().scaleLinePixels().x2, double(m_picture.width()));
            QCOMPARE(scaleEdit()->text(), QStringLiteral("297.19"));
        }
        // The typed length makes exactly that width; the line stays on the
        // picture through a zoom change.
        scaleEdit()->setFocus();
        scaleEdit()->selectAll();
        QTest::keyClicks(scaleEdit(), QStringLiteral("500"));
        QCOMPARE(scale().physicalWidth(), 500.0f);
        view().zoomIn();
        // The unit's menu item applies the box to the line again.
        action(scale().unit() == Unit::Inch ? Command::Inches : Command::Millimetres)->trigger();
        QCOMPARE(scale().physicalWidth(), 500.0f);
    }

    void scaleLineFollowsScrolling()
    {
        open(m_picture);
        view().setZoomValue(400);
        click(Command::ScaleTool);
        drag(at(100, 100), at(150, 100));
        const QLineF before = tools().scaleLine();
        auto* hbar = m_area->findChild<QScrollBar*>(QStringLiteral("horizontalScrollBar"));
        hbar->setValue(hbar->value() + 1500);
        // The scale line is kept in twips, so moving the bar by 1500 shifts it 1500 left. Its
        // length is unchanged: 50 / 800 * 8.333 = 0.521 in.
        QCOMPARE(tools().scaleLine(), before.translated(-1500, 0));
        QCOMPARE(scaleEdit()->text(), QStringLiteral("0.521")); // 50 of 800 px of 8.333 in
    }

    void largeScanZoomsToTheWindowAndBack()
    {
        // 12000 x 8000 pixels (one bit each, to stay small).
        QImage scan(12000, 8000, QImage::Format_Mono);
        scan.fill(1);
        open(scan);
        // A picture this large gets a zoom range reaching at least 800 %.
        QVERIFY(view().zoomMaximum() >= 800);
        view().zoomToWindow();
        const int whole = view().zoomValue();
        // Fitting 12000 pixels into an area about 1100 pixels wide needs well under 10 %.
        QVERIFY2(whole < 10, qPrintable(QString::number(whole)));
        // The first fit shows the picture whole, inside the bars.
        const QRectF d = display()->displayRect();
        auto* vbar = m_area->findChild<QScrollBar*>(QStringLiteral("verticalScrollBar"));
        auto* hbar = m_area->findChild<QScrollBar*>(QStringLiteral("horizontalScrollBar"));
        QVERIFY(d.left() >= 0 && d.top() >= 0);
        QVERIFY2(d.right() <= vbar->geometry().left() && d.bottom() <= hbar->geometry().top(),
                 qPrintable(QStringLiteral("%1 %2").arg(d.right()).arg(d.bottom())));
        // The slider shows the number, a space and a percent sign.
        QCOMPARE(m_view->viewToolBar().zoomSlider()->percentText(), QStringLiteral("%1 %").arg(whole));
        view().zoomIn();
        QCOMPARE(view().zoomValue(), whole + 10);
        view().zoom100();
        QCOMPARE(view().zoomValue(), 100);
        QCOMPARE(m_view->viewToolBar().zoomSlider()->percentText(), QStringLiteral("100 %"));
        // wheelZoom(120) steps up 5 % from 100, to 105.
        m_view->wheelZoom(120);
        QCOMPARE(view().zoomValue(), 105);
        // Twelve 10 % steps down from 105 would pass zero. They stop at the fitted zoom, the
        // bottom of this picture's range.
        for (int i = 0; i < 12; ++i)
            view().zoomOut();
        QCOMPARE(view().zoomValue(), whole);
        view().setZoomValue(800);
        QCOMPARE(view().zoomValue(), 800);
        open(m_picture); // the next picture gets its own range
        // The 800 x 600 picture brings its range back down to 10 %.
        QCOMPARE(view().zoomMinimum(), 10);
    }

    void scaleBoxShowsThreeDecimalsAndStaysOnANarrowToolbar()
    {
        // Nothing measured before: the width at screen resolution, shown as
        // a measured length is.
        m_view->showNoDocument();
        QImage wide(11695, 2, QImage::Format_Mono);
        wide.fill(1);
        const auto snapshot = scale().takeOpenSnapshot();
        open(wide);
        scale().finishOpen(snapshot);
        QCOMPARE(scale().physicalWidth(), float(11695 * 15 / 1440.0));
        ScaleBox* box = scaleEdit();
        QCOMPARE(box->text(), QStringLiteral("121.823"));
        // The box must hold nine characters: five digits, a point and three decimals.
        QVERIFY(box->fontMetrics().horizontalAdvance(QStringLiteral("12345.678")) < box->contentsRect().width());

        // The box stays in view at any width; the zoom slider with its
        // percentage where there is room for it.
        const QSize was = m_host->size();
        for (int width : {1100, 800, 640, 480, 420}) {
            m_host->resize(width, was.height());
            QApplication::processEvents();
            for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(m_view->viewToolBar().zoomSlider())}) {
                // The slider only has to show at widths of 640 and up; the box and the Hand Tool
                // button must show at every width.
                if (w == m_view->viewToolBar().zoomSlider() && width < 640)
                    continue;
                const QRect r(w->mapTo(m_host, QPoint(0, 0)), w->size());
                QVERIFY2(w->isVisible() && r.right() < m_view->toolbar()->geometry().right(),
                         qPrintable(QStringLiteral("%1 at %2").arg(w->objectName()).arg(width)));
            }
            QVERIFY(button(Command::HandTool)->isVisible());
        }
        m_host->resize(was);
        QApplication::processEvents();
        // Back at full width, the last tool buttons return.
        QVERIFY(button(Command::Airfoils)->isVisible());
    }

    void noDocumentClearsRulersAndScaleBox()
    {
        open(m_picture);
        scale().fullWidthScale(20.0f);
        auto* ruler = m_area->findChild<RulerWidget*>(QStringLiteral("horizontalRuler"));
        QVERIFY(!ruler->shownTicks().majors.isEmpty());
        // Clearing the document empties both tick lists, the ruler length, the scale box and the
        // zoom percentage.
        m_view->showNoDocument();
        QVERIFY(ruler->shownTicks().majors.isEmpty() && ruler->shownTicks().minors.isEmpty());
        QCOMPARE(ruler->shownLength(), 0.0);
        QCOMPARE(scaleEdit()->text(), QString());
        QCOMPARE(m_view->viewToolBar().zoomSlider()->percentText(), QString());
        // Resizing the window does not bring the ticks back.
        m_host->resize(m_host->width() + 10, m_host->height());
        QApplication::processEvents();
        QVERIFY(ruler->shownTicks().majors.isEmpty());
        m_host->resize(m_host->width() - 10, m_host->height());
    }

    void toolbarClickEndsMeasuringAndTheMenuDoesNot()
    {
        // The same command, Zoom to 100% at 100 %: from the View menu the
        // scale line stays; a click on the toolbar button takes it away and
        // gives the scale box the focus.
        open(m_picture);
        click(Command::ScaleTool);
        drag(at(100, 100), at(300, 100));
        QVERIFY(tools().scaleLineVisible());
        m_host->setFocus();
        // Triggering the action, as the View menu does, keeps the scale line. The toolbar button
        // shows 100 % as checked, though the action itself is not checkable.
        action(Command::Zoom100)->trigger();
        QVERIFY(tools().scaleLineVisible());
        QVERIFY(button(Command::Zoom100)->isChecked());
        QVERIFY(!action(Command::Zoom100)->isCheckable()); // no check mark in the menu
        // Clicking the button ends measuring and moves focus to the scale box, although the zoom
        // stays at 100 %.
        click(Command::Zoom100);
        QVERIFY(!tools().scaleLineVisible());
        QVERIFY(scaleEdit()->hasFocus());
        QCOMPARE(view().zoomValue(), 100);
        // The zoom widget's plus is the Zoom In button.
        m_host->setFocus();
        ZoomWidget* slider = m_view->viewToolBar().zoomSlider();
        // Clicking at this offset, at mid-height, hits the plus, which acts as Zoom In (100 to
        // 110) and also focuses the box.
        const int plusCentre = ViewMath::screenPixels(240 + 1710 + 120);
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(plusCentre, slider->height() / 2));
        QCOMPARE(view().zoomValue(), 110);
        QVERIFY(scaleEdit()->hasFocus());
    }

    void lockScalingDisablesTheScaleBox()
    {
        open(m_picture);
        QVERIFY(scaleEdit()->isEnabled());
        // Lock Scaling disables the box; the lock survives opening another picture and a zoom
        // change.
        action(Command::LockScaling)->setChecked(true);
        QVERIFY(!scaleEdit()->isEnabled());
        // Another picture, another zoom: still locked.
        open(m_picture);
        view().zoomIn();
        QVERIFY(!scaleEdit()->isEnabled());
        action(Command::LockScaling)->setChecked(false);
        QVERIFY(scaleEdit()->isEnabled());
    }
};

// QTEST_MAIN supplies main, creates the application and runs the private slots in declaration
// order.
QTEST_MAIN(TestViewController)
#include "test_viewcontroller.moc"
