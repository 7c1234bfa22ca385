/*
 * Labels that emit clicked() on a left press; the scale caption also splits its text across its
 * width.
 */
#include "view/widgets/ClickLabel.h"

#include <QMouseEvent>
#include <QPainter>

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(e);
}

void ScaleCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QString t = text();
    // "Scale:  mm" draws "Scale:" at the left and "mm" at the right. Text without a blank is drawn
    // whole at the left, with no unit.
    const int space = t.indexOf(QLatin1Char(' '));
    const QString word = space < 0 ? t : t.left(space);
    const QString unit = space < 0 ? QString() : t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1);
    const QRect r = rect().adjusted(1, 0, -2, 0);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, word);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, unit);
}
