#pragma once

#include <QWidget>

class QLabel;
class QSizeGrip;

// The drawn status strip: the size text and the size grip.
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
