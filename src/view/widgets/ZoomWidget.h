#pragma once

#include <QWidget>

class QLabel;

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
