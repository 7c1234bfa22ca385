#pragma once
#include "airfoil/AirfoilPlot.h"

#include <QColor>
#include <QWidget>

// Shows an airfoil's outline at equal scales, fitted to the widget and
// redrawn whenever the widget is resized or the outline changes.
class AirfoilPreview : public QWidget {
    Q_OBJECT
public:
    explicit AirfoilPreview(QWidget* parent = nullptr);

    void setOutline(const AirfoilPlot::Outline& outline);
    const AirfoilPlot::Outline& outline() const { return m_outline; }
    void setColours(const QColor& upper, const QColor& lower);

    QSize sizeHint() const override { return {205, 100}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AirfoilPlot::Outline m_outline;
    QColor m_upper = Qt::black;
    QColor m_lower = Qt::black;
};
