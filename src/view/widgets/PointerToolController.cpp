/*
 * Turns the display's mouse signals into edits of the scale line, the crop rectangle, the
 * crosshairs and the scroll position, and keeps the display's overlays in step with them. The crop
 * rectangle and crosshair point are held here in area twips, while the scale line lives in the
 * ScaleModel in picture pixels and is converted through the view each time it is drawn. Every
 * change ends in syncOverlays, which divides by twips per pixel before handing coordinates to the
 * display; it also runs whenever the view reports that the display moved. A press records whether
 * it landed on a shown picture, and drags and releases act only after such a press.
 */
#include "view/widgets/PointerToolController.h"

#include "view/widgets/DisplayWidget.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/ScaleBox.h"
#include "view/widgets/ScaleController.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

PointerToolController::PointerToolController(PictureView& view, ScaleModel& scale, ScaleController& scaleControl,
                                             QObject* parent)
    : QObject(parent), m_view(view), m_scale(scale), m_scaleControl(scaleControl)
{
    DisplayWidget* display = m_view.display();
    connect(display, &DisplayWidget::mousePressed, this, &PointerToolController::onPress);
    connect(display, &DisplayWidget::mouseMoved, this, &PointerToolController::onMove);
    connect(display, &DisplayWidget::mouseReleased, this, &PointerToolController::onRelease);
    connect(display, &DisplayWidget::pointerLeft, this, [this] {
        if (m_crossShown)
            showCrosshairLines(false);
    });
    // Layout and scrolling move the picture under the overlays; re-syncing keeps them over the
    // same picture points.
    connect(&m_view, &PictureView::displayMoved, this, &PointerToolController::syncOverlays);
}

void PointerToolController::syncOverlays()
{
    const double tpp = m_view.twipsPerPixel();
    const QLineF l = scaleLine();
    DisplayWidget* display = m_view.display();
    // scaleLine() gives area twips, so each end is divided by tpp; at 15 twips per pixel a point
    // at 1500 twips lands at pixel 100.
    display->setScaleLine(QLineF(l.x1() / tpp, l.y1() / tpp, l.x2() / tpp, l.y2() / tpp), m_lineShown);
    display->setCropRect(QRectF(m_crop.left / tpp, m_crop.top / tpp, m_crop.width / tpp, m_crop.height / tpp),
                         m_crop.shown);
    display->setCrosshairs(m_crossAt / tpp, m_crossShown, PointerTools::lookFor(m_tool, m_scale.direction()));
}

void PointerToolController::setTool(Tool tool)
{
    m_tool = tool;
    m_view.display()->setCursor(tool == Tool::Hand ? Qt::OpenHandCursor : Qt::CrossCursor);
    // A measuring tool brings the crosshairs back if they are turned on; choosing the hand leaves
    // the flag, and the next move clears it.
    if (tool != Tool::Hand && m_crosshairs)
        showCrosshairLines(true);
    syncOverlays();
}

void PointerToolController::showCrosshairLines(bool on)
{
    m_crossShown = on;
    syncOverlays();
}

void PointerToolController::hideCrosshairs()
{
    showCrosshairLines(false);
}

void PointerToolController::setShowCrosshairs(bool on)
{
    m_crosshairs = on;
    // The lines show only when crosshairs are on and the tool is not the hand.
    showCrosshairLines(on && m_tool != Tool::Hand);
}

void PointerToolController::selectAll()
{
    m_crop = PointerTools::selectAll(m_view.displayGeometry());
    syncOverlays();
}

QLineF PointerToolController::scaleLine() const
{
    const ScaleModel::Line l = m_scale.scaleLine();
    return QLineF(m_view.pictureToArea(l.x1, l.y1), m_view.pictureToArea(l.x2, l.y2));
}

QRectF PointerToolController::cropRect() const
{
    return QRectF(m_crop.left, m_crop.top, m_crop.width, m_crop.height);
}

QRect PointerToolController::cropPixels() const
{
    const QRectF d = m_view.displayRectTwips();
    // A display with no size gives an empty rectangle, which also keeps the scale factors below
    // from dividing by zero.
    if (!(d.width() > 0) || !(d.height() > 0))
        return QRect();
    const int pixelWidth = m_view.pixelWidth(), pixelHeight = m_view.pixelHeight();
    // Picture pixels per twip: a 400-pixel-wide picture shown 12000 twips wide gives sx = 1/30, so
    // a crop starting 3000 twips into the display begins at pixel 100.
    const double sx = pixelWidth / d.width(), sy = pixelHeight / d.height();
    const QRect r(static_cast<int>(std::lround((m_crop.left - d.left()) * sx)),
                  static_cast<int>(std::lround((m_crop.top - d.top()) * sy)),
                  static_cast<int>(std::lround(m_crop.width * sx)), static_cast<int>(std::lround(m_crop.height * sy)));
    // Clipping to the picture keeps a crop that overhangs the display's edges from yielding pixels
    // outside the image.
    return r.intersected(QRect(0, 0, pixelWidth, pixelHeight));
}

void PointerToolController::hideScaleLineAndCrop()
{
    m_lineShown = false;
    m_crop.shown = false;
    syncOverlays();
}

bool PointerToolController::windowIsForeground() const
{
    return m_view.display()->window()->isActiveWindow();
}

// ------------------------------------------------------------------ mouse

void PointerToolController::onPress(QMouseEvent* e)
{
    // Scaling by twips per pixel puts the pointer in the same unit as displayRectTwips.
    const QPointF tw = e->position() * m_view.twipsPerPixel();
    const QRectF d = m_view.displayRectTwips();
    // Moves drag and releases act only when this is true, so a press on the background, or with no
    // picture, starts nothing.
    m_pressInside = m_view.hasPicture() && m_view.displayShown() && d.contains(tw);
    if (!m_pressInside)
        return;
    // Offsets from the display rectangle's top-left corner, the origin the PointerTools helpers
    // take.
    const double x = tw.x() - d.left(), y = tw.y() - d.top();
    if (e->button() == Qt::LeftButton) {
        m_leftDown = true;
        if (m_tool == Tool::Scale) {
            const PointerTools::PicturePoint p = PointerTools::toPicture(
                x, y, m_view.displayGeometry(), m_view.pixelWidth(), m_view.pixelHeight(), m_view.twipsPerPixel());
            // The line starts with both ends on the pressed picture pixel; dragging then moves
            // only its second end.
            m_scale.setScaleLine({p.x, p.y, p.x, p.y});
            m_lineShown = true;
        } else if (m_tool == Tool::Hand) {
            // Screen coordinates keep the hand's reference point fixed while scrolling shifts the
            // display under the pointer.
            const QPointF g = e->globalPosition() * m_view.twipsPerPixel();
            m_anchor = PointerTools::handStart(g.x(), g.y(), m_view.displayGeometry());
            m_view.display()->setCursor(Qt::ClosedHandCursor);
        } else {
            m_crop = PointerTools::cropStart(x, y, m_view.displayGeometry());
        }
        syncOverlays();
    } else if (e->button() == Qt::MiddleButton) {
        // The middle button fits the picture to the window whatever the tool.
        m_view.zoomToWindow();
    } else if (e->button() == Qt::RightButton) {
        emit editMenuRequested(e->globalPosition().toPoint());
    }
}

void PointerToolController::onMove(QMouseEvent* e)
{
    // While another window is active, moves change nothing, not even the crosshairs.
    if (!windowIsForeground())
        return;
    const QPointF tw = e->position() * m_view.twipsPerPixel();
    const QRectF d = m_view.displayRectTwips();
    // A drag carries on when the pointer leaves the display rectangle; without the left button
    // held the move is only a hover.
    const bool dragging = m_leftDown && (e->buttons() & Qt::LeftButton);
    if (!dragging && !(m_view.hasPicture() && m_view.displayShown() && d.contains(tw))) {
        // Over the background: no crosshairs.
        if (m_crossShown)
            showCrosshairLines(false);
        return;
    }
    const double x = tw.x() - d.left(), y = tw.y() - d.top();
    const bool measuring = m_tool == Tool::Crop || m_tool == Tool::Scale;
    if (measuring)
        m_crossAt = tw;
    // Recomputed on every move: the crosshairs stay hidden during a preview or with the hand tool
    // even when turned on.
    m_crossShown = m_crosshairs && !m_preview && measuring;

    if (dragging) {
        if (m_tool == Tool::Scale)
            dragScaleLine(x, y);
        else if (m_tool == Tool::Hand)
            dragHand(e);
        else
            PointerTools::cropDrag(m_crop, x, y, m_view.displayGeometry());
    }
    ScaleBox* edit = m_scaleControl.scaleEdit();
    // Focus goes to the scale box only when it can take it, so keys typed next go to it.
    if (edit->isEnabled() && edit->isVisible())
        edit->setFocus();
    syncOverlays();
}

void PointerToolController::dragScaleLine(double x, double y)
{
    const PointerTools::Display d = m_view.displayGeometry();
    const ScaleModel::Line l = m_scale.scaleLine();
    const QPointF start = m_view.pictureToArea(l.x1, l.y1);
    // scaleDrag chooses the axis, 'H' or 'V', from the pointer relative to the line's start in
    // area twips; its end is then turned back into picture pixels.
    const PointerTools::ScaleDragResult r = PointerTools::scaleDrag(x, y, d, start.x(), start.y());
    const PointerTools::PicturePoint end = PointerTools::toPicture(
        r.x2 - d.left, r.y2 - d.top, d, m_view.pixelWidth(), m_view.pixelHeight(), m_view.twipsPerPixel());
    // The line keeps to its axis exactly.
    if (r.direction == QLatin1Char('V'))
        m_scale.setScaleLine({l.x1, l.y1, l.x1, end.y});
    else
        m_scale.setScaleLine({l.x1, l.y1, end.x, l.y1});
    m_scale.setDirection(r.direction);
    // Measuring on every move keeps the scale box's value in step with the line as it is drawn.
    m_scaleControl.measureScaleLine();
}

void PointerToolController::dragHand(QMouseEvent* e)
{
    QScrollBar* h = m_view.horizontalScrollBar();
    QScrollBar* v = m_view.verticalScrollBar();
    const QPointF g = e->globalPosition() * m_view.twipsPerPixel();
    int hv = h->value(), vv = v->value();
    // handDrag works out new bar values from the anchor and the pointer, within each bar's minimum
    // and maximum.
    PointerTools::handDrag(m_anchor, g.x(), g.y(), {h->minimum(), h->maximum()}, {v->minimum(), v->maximum()}, &hv,
                           &vv);
    v->setValue(vv);
    h->setValue(hv);
}

void PointerToolController::onRelease(QMouseEvent* e)
{
    if (!m_pressInside)
        return;
    // Clearing the flag makes a later release without a new press do nothing.
    m_pressInside = false;
    const bool left = e->button() == Qt::LeftButton;
    if (left)
        m_leftDown = false;
    // Any button's release ends the closed-hand grab set by the press.
    if (m_tool == Tool::Hand)
        m_view.display()->setCursor(Qt::OpenHandCursor);
    // Only a left-button release with the crop tool reports a rectangle, so a right-click for the
    // menu does not.
    if (m_tool == Tool::Crop && left)
        emit cropRectDrawn();
    m_view.showDisplay();
    m_scaleControl.measureScaleLine();
    ScaleBox* edit = m_scaleControl.scaleEdit();
    // Selecting the whole text lets the next typed value replace it.
    edit->setSelection(0, edit->text().size());
    emit directionShown(m_scale.direction());
}
