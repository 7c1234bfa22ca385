#pragma once
#include "view/models/RulerModel.h"

#include <QColor>
#include <QWidget>

// One ruler with the band it lies on.
class RulerWidget : public QWidget {
    Q_OBJECT
public:
    RulerWidget(Qt::Orientation o, QWidget* parent);
    // Ticks along a ruler that starts at `start` pixels in this widget and
    // is `length` pixels long; `pixelsPerTwip` converts the tick positions.
    void setTicks(const RulerModel::Ticks& t, double start, double length, double pixelsPerTwip);
    const RulerModel::Ticks& shownTicks() const { return m_ticks; }
    double shownLength() const { return m_length; }
    static constexpr int BandTwips = 315;
    // The band's border (also the unit box's background) and fill.
    static inline const QColor BorderColour{140, 170, 210};
    static inline const QColor FillColour{146, 180, 224};

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::Orientation m_orientation;
    RulerModel::Ticks m_ticks;
    double m_start = 0, m_length = 0, m_ppt = 1.0 / 15;
};
