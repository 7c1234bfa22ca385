#pragma once

#include <QLabel>

// A label that reports clicks: the scale label and the unit box.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// The scale label: its text is the caption "Scale:", blanks and
// the unit; it shows the word at its left and the unit at its right, with
// the scale box lying between them.
class ScaleCaption : public ClickLabel {
    Q_OBJECT
public:
    using ClickLabel::ClickLabel;

protected:
    void paintEvent(QPaintEvent*) override;
};
