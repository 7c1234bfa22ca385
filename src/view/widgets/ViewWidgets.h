#pragma once
#include "view/models/PictureRenderer.h"
#include "view/models/PointerTools.h"
#include "view/models/RulerModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QWidget>

#include <functional>

class QSizeGrip;

// The display imgMain: paints the visible part of the working picture at the
// display rectangle and the overlays drawn over it. Coordinates are device
// pixels of this widget; the controller converts from twips.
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

    std::function<void(QMouseEvent*)> onPress, onMove, onRelease;
    std::function<void(QWheelEvent*)> onWheel;
    std::function<void()> onLeave;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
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

// One ruler with its band (picRulerH / picRulerV over shpRulerH / shpRulerV).
class RulerWidget : public QWidget {
    Q_OBJECT
public:
    RulerWidget(Qt::Orientation o, QWidget* parent);
    // Ticks along a ruler that starts at `start` pixels in this widget and
    // is `length` pixels long; `pixelsPerTwip` converts the tick positions.
    void setTicks(const RulerModel::Ticks& t, double start, double length, double pixelsPerTwip);
    void setColours(const QColor& border, const QColor& fill);
    const RulerModel::Ticks& shownTicks() const { return m_ticks; }
    double shownLength() const { return m_length; }
    static constexpr int BandTwips = 315;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::Orientation m_o;
    RulerModel::Ticks m_ticks;
    double m_start = 0, m_length = 0, m_ppt = 1.0 / 15;
    QColor m_border{140, 170, 210};
    QColor m_fill{146, 180, 224};
};

// The drawn zoom widget: minus button, track with thumb, plus button, and
// the zoom in use as a percentage beside them.
class ZoomWidget : public QWidget {
    Q_OBJECT
public:
    explicit ZoomWidget(QWidget* parent, const bool* closeClicked);
    void setRange(int value, int maximum);
    QString percentText() const;
    void setThumbVisible(bool on);
    // Thumb width in track units (zoom values).
    double thumbUnits() const;
    QSize sizeHint() const override;

signals:
    void minusClicked();
    void plusClicked();
    void trackPressed(double x, double thumbLeft, double thumbWidth);
    void trackDragged(double x, double thumbWidth);
    void leftWidget();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    enum Part { None, Minus, Track, Plus };
    QLabel* m_percent;
    Part partAt(const QPoint& p) const;
    QRect partRect(Part p) const;
    double trackUnits(int x) const;

    const bool* m_closeClicked;
    int m_value = 100, m_maximum = 1000;
    bool m_thumb = true;
    Part m_hover = None;
    Part m_down = None;
};

// The scale box txtScale: passes digits, the full stop and Backspace and
// drops every other character. Its text changes only by typing or by the
// program; the controller applies a changed number.
class ScaleBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ScaleBox(QWidget* parent);
    // The width that shows `sample` whole, frame and margins included.
    int widthForText(const QString& sample) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A label that reports clicks (txtlblScale, txtlblScale2).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The scale label txtlblScale: its text is the caption "Scale:", blanks and
// the unit; it shows the word at its left and the unit at its right, with
// the scale box lying between them.
class ScaleCaption : public ClickLabel {
    Q_OBJECT
public:
    using ClickLabel::ClickLabel;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The close button picClose with its "UP", "HOVER" and "DOWN" looks.
class CloseButton : public QWidget {
    Q_OBJECT
public:
    CloseButton(QWidget* parent, bool* closeClicked);
    QSize sizeHint() const override;
    enum Look { Up, Hover, Down };
    Look currentLook() const { return m_look; }
signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    bool* m_closeClicked;
    Look m_look = Up;
};

// The drawn status strip picStatusBar: the label Label1 and the size grip.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    explicit StatusStrip(QWidget* parent);
    void setText(const QString& t);
    QString text() const;
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_label;
    QSizeGrip* m_grip;
};
