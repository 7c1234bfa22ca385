/*
 * Holds the Rotate dialog's angle text and direction, reads them as a counter-clockwise turn, and
 * loads and stores them in the settings.
 */
#include "edit/RotateForm.h"

#include "core/Settings.h"
#include "edit/Orientation.h"

namespace {
const QString Section = QStringLiteral("Settings");
}

void RotateForm::load()
{
    m_angleText = Settings::read(Section, QStringLiteral("RotateAngle"), QStringLiteral("90"));
    // Any stored direction other than "CW" reads as counter-clockwise.
    m_direction = Settings::read(Section, QStringLiteral("RotateDirection"), QStringLiteral("CW")) == QLatin1String("CW")
                      ? Direction::Clockwise
                      : Direction::CounterClockwise;
}

void RotateForm::store() const
{
    Settings::write(Section, QStringLiteral("RotateAngle"), m_angleText);
    Settings::write(Section, QStringLiteral("RotateDirection"),
                    m_direction == Direction::Clockwise ? QStringLiteral("CW") : QStringLiteral("CCW"));
}

bool RotateForm::keyPasses(const QString& text, int caret, QChar c)
{
    if (c.isDigit() && c.unicode() < 128)
        return true;
    if (c == QLatin1Char('.'))
        return !text.contains(QLatin1Char('.')) || caret == 0;
    return false;
}

double RotateForm::typedValue() const
{
    QString t = m_angleText;
    // A doubled dot such as "..5" reads as ".5", that is 0.5; text that still does not parse gives
    // 0.
    t.replace(QStringLiteral(".."), QStringLiteral("."));
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

double RotateForm::angleCcw() const
{
    const double v = typedValue();
    // A clockwise angle becomes its complement, so 90 clockwise is 270 counter-clockwise; 0
    // clockwise gives 360 before normalising.
    return Orientation::normalisedAngle(m_direction == Direction::CounterClockwise ? v : 360.0 - v);
}

bool RotateForm::accept(QString* warning)
{
    if (typedValue() > MaxAngle) {
        if (warning)
            *warning = QStringLiteral("The rotation angle must be between 0 and 359.99.");
        m_angleText = QStringLiteral("359.99");
        return false;
    }
    // Only an accepted angle has its text tidied: ".." becomes "." and an empty box becomes "0",
    // before both values are stored.
    m_angleText.replace(QStringLiteral(".."), QStringLiteral("."));
    if (m_angleText.isEmpty())
        m_angleText = QStringLiteral("0");
    store();
    return true;
}
