#pragma once

#include <QLineEdit>

// The scale box: passes digits, the full stop and Backspace and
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
