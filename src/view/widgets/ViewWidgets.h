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

    PictureRenderer& Renderer() { return renderer_; }
    void SetDisplayRect(const QRectF& r);
    QRectF DisplayRect() const { return rect_; }
    void SetDisplayVisible(bool on);
    bool DisplayVisible() const { return visible_; }
    void SetDocumentBackground(bool white);

    void SetScaleLine(const QLineF& line, bool shown);
    void SetCropRect(const QRectF& r, bool shown);
    void SetCrosshairs(const QPointF& at, bool shown, const PointerTools::CrosshairLook& look);
    bool CrosshairsShown() const { return crossShown_; }
    QPointF CrosshairsAt() const { return cross_; }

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
    PictureRenderer renderer_;
    QRectF rect_;
    bool visible_ = false;
    bool white_ = false;
    QLineF line_;
    bool lineShown_ = false;
    QRectF crop_;
    bool cropShown_ = false;
    QPointF cross_;
    bool crossShown_ = false;
    PointerTools::CrosshairLook look_;
};

// One ruler with its band (picRulerH / picRulerV over shpRulerH / shpRulerV).
class RulerWidget : public QWidget {
    Q_OBJECT
public:
    RulerWidget(Qt::Orientation o, QWidget* parent);
    // Ticks along a ruler that starts at `start` pixels in this widget and
    // is `length` pixels long; `pixelsPerTwip` converts the tick positions.
    void SetTicks(const RulerModel::Ticks& t, double start, double length, double pixelsPerTwip);
    void SetColours(const QColor& border, const QColor& fill);
    const RulerModel::Ticks& ShownTicks() const { return ticks_; }
    double ShownLength() const { return length_; }
    static constexpr int BandTwips = 315;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::Orientation o_;
    RulerModel::Ticks ticks_;
    double start_ = 0, length_ = 0, ppt_ = 1.0 / 15;
    QColor border_{140, 170, 210};
    QColor fill_{146, 180, 224};
};

// The drawn zoom widget: minus button, track with thumb, plus button, and
// the zoom in use as a percentage beside them.
class ZoomWidget : public QWidget {
    Q_OBJECT
public:
    explicit ZoomWidget(QWidget* parent, const bool* closeClicked);
    void SetRange(int value, int maximum);
    QString PercentText() const;
    void SetThumbVisible(bool on);
    // Thumb width in track units (zoom values).
    double ThumbUnits() const;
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
    QLabel* percent_;
    Part PartAt(const QPoint& p) const;
    QRect PartRect(Part p) const;
    double TrackUnits(int x) const;

    const bool* closeClicked_;
    int value_ = 100, maximum_ = 1000;
    bool thumb_ = true;
    Part hover_ = None;
    Part down_ = None;
};

// The scale box txtScale: passes digits, the full stop and Backspace and
// drops every other character. Its text changes only by typing or by the
// program; the controller applies a changed number.
class ScaleBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ScaleBox(QWidget* parent);
    // The width that shows `sample` whole, frame and margins included.
    int WidthForText(const QString& sample) const;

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
    Look CurrentLook() const { return look_; }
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
    bool* closeClicked_;
    Look look_ = Up;
};

// The drawn status strip picStatusBar: the label Label1 and the size grip.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    explicit StatusStrip(QWidget* parent);
    void SetText(const QString& t);
    QString Text() const;
    QLabel* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* label_;
    QSizeGrip* grip_;
};
