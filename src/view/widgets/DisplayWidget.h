#pragma once
#include "view/models/PictureRenderer.h"
#include "view/models/PointerTools.h"

#include <QLineF>
#include <QWidget>

// The display: paints the visible part of the working picture at the
// display rectangle and the overlays drawn over it. Coordinates are device
// pixels of this widget; the picture view converts from twips. The pointer
// tools take its mouse events. (Wheel turns never reach it: the view's input
// filter zooms with them.)
class DisplayWidget : public QWidget {
    Q_OBJECT
public:
    explicit DisplayWidget(QWidget* parent);

    PictureRenderer& renderer() { return m_renderer; }
    void setDisplayRect(const QRectF& r);
    QRectF displayRect() const { return m_rect; }
    void setDisplayVisible(bool on);
    bool displayVisible() const { return m_visible; }
    void setDocumentBackground(bool white);

    void setScaleLine(const QLineF& line, bool shown);
    void setCropRect(const QRectF& r, bool shown);
    void setCrosshairs(const QPointF& at, bool shown, const PointerTools::CrosshairLook& look);
    bool crosshairsShown() const { return m_crossShown; }
    QPointF crosshairsAt() const { return m_cross; }

signals:
    void mousePressed(QMouseEvent* e);
    void mouseMoved(QMouseEvent* e);
    void mouseReleased(QMouseEvent* e);
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    PictureRenderer m_renderer;
    QRectF m_rect;
    bool m_visible = false;
    bool m_white = false;
    QLineF m_line;
    bool m_lineShown = false;
    QRectF m_crop;
    bool m_cropShown = false;
    QPointF m_cross;
    bool m_crossShown = false;
    PointerTools::CrosshairLook m_look;
};
