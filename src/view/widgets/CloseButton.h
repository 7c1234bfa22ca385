#pragma once

#include <QWidget>

// The close button of the selected document, with its "UP", "HOVER" and "DOWN" looks.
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
