/*
 * A status strip painted with a vertical gradient, holding a plain-text label that stretches and a
 * size grip in its lower right corner.
 */
#include "view/widgets/StatusStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSizeGrip>

StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusStrip"));
    auto* lay = new QHBoxLayout(this);
    // No right or bottom margin, so the grip sits in the corner.
    lay->setContentsMargins(6, 2, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("statusText"));
    m_label->setTextFormat(Qt::PlainText);
    m_grip = new QSizeGrip(this);
    m_grip->setObjectName(QStringLiteral("sizeGrip"));
    lay->addWidget(m_label, 1);
    lay->addWidget(m_grip, 0, Qt::AlignBottom | Qt::AlignRight);
    // The empty-document text, with no values after the labels.
    setText(QStringLiteral("Resolution:") + QStringLiteral("      Size: "));
}

void StatusStrip::setText(const QString& t)
{
    m_label->setText(t);
}

QString StatusStrip::text() const
{
    return m_label->text();
}

void StatusStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(221, 236, 254));
    g.setColorAt(1, QColor(160, 191, 245));
    p.fillRect(rect(), g);
    p.setPen(QColor(140, 170, 210));
    // A darker line along the top edge separates the strip from the picture area.
    p.drawLine(0, 0, width(), 0);
}
