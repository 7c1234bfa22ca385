#pragma once
#include "view/models/PointerTools.h"
#include "view/models/ScaleModel.h"

#include <QLineF>
#include <QObject>
#include <QRectF>

class PictureView;
class QMouseEvent;
class ScaleController;

// The pointer tools over the display: the hand drags the picture, the
// scale tool draws the scale line, the crop tool the crop rectangle; the
// crosshairs follow the pointer while a measuring tool is chosen.
class PointerToolController : public QObject {
    Q_OBJECT
public:
    using Tool = PointerTools::Tool;

    PointerToolController(PictureView& view, ScaleModel& scale, ScaleController& scaleControl,
                          QObject* parent = nullptr);

    void setTool(Tool tool);
    Tool tool() const { return m_tool; }
    void setShowCrosshairs(bool on);
    bool showCrosshairs() const { return m_crosshairs; }
    void hideCrosshairs();
    void setPreviewShowing(bool on) { m_preview = on; }

    // The crop rectangle over the whole display (Select All).
    void selectAll();
    QLineF scaleLine() const; // twips, area coordinates at the current zoom and scroll
    ScaleModel::Line scaleLinePixels() const { return m_scale.scaleLine(); }
    bool scaleLineVisible() const { return m_lineShown; }
    QRectF cropRect() const; // twips, area coordinates
    bool cropRectVisible() const { return m_crop.shown; }
    // The crop rectangle in picture pixels (for Copy and Crop).
    QRect cropPixels() const;
    void hideScaleLineAndCrop();
    // The scale line, crop rectangle and crosshairs drawn where they are now.
    void syncOverlays();

signals:
    void editMenuRequested(const QPoint& globalPos);
    // The crop tool's mouse-up: a rectangle to copy.
    void cropRectDrawn();
    // A mouse-up; the scale line's measuring direction 'H' or 'V'.
    void directionShown(QChar direction);

private:
    void showCrosshairLines(bool on);
    bool windowIsForeground() const;
    void onPress(QMouseEvent* e);
    void onMove(QMouseEvent* e);
    void dragScaleLine(double x, double y);
    void dragHand(QMouseEvent* e);
    void onRelease(QMouseEvent* e);

    PictureView& m_view;
    ScaleModel& m_scale;
    ScaleController& m_scaleControl;
    Tool m_tool = Tool::Hand;
    bool m_crosshairs = false;
    bool m_crossShown = false;
    QPointF m_crossAt;
    bool m_preview = false;
    bool m_lineShown = false;
    PointerTools::CropRect m_crop;
    PointerTools::HandAnchor m_anchor;
    bool m_pressInside = false;
    bool m_leftDown = false;
};
