#pragma once
#include <QChar>
#include <QString>

// The rules of the Rotate dialog: the angle as typed, the direction, the
// range check on OK and the last choice kept in the settings
// (RotateAngle, RotateDirection).
class RotateForm {
public:
    enum class Direction { Clockwise, CounterClockwise };
    static constexpr double MaxAngle = 359.99;

    // Angle "90" clockwise unless the settings hold another choice.
    void load();
    void store() const;

    QString angleText() const { return m_angleText; }
    void setAngleText(const QString& text) { m_angleText = text; }
    Direction direction() const { return m_direction; }
    void setDirection(Direction d) { m_direction = d; }

    // Key filter of the angle box: digits pass; "." passes unless the text
    // holds one already and the caret is not at its start.
    static bool keyPasses(const QString& text, int caret, QChar c);

    // The typed value: "" is 0, ".." reads as ".".
    double typedValue() const;
    // The turn as the edit takes it, counter-clockwise in [0, 360); 0 means
    // no turn (also for 0 clockwise, a full turn).
    double angleCcw() const;

    // OK: false with *warning set when the angle is out of range; the box
    // then shows the largest angle. True stores the choice.
    bool accept(QString* warning);

private:
    QString m_angleText = QStringLiteral("90");
    Direction m_direction = Direction::Clockwise;
};
