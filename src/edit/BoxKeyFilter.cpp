/*
 * Filters key presses on one line edit through a rule called once for each typed character. The
 * filter is a child of the box, so it is deleted with the box.
 */
#include "edit/BoxKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

BoxKeyFilter::BoxKeyFilter(QLineEdit* box, Rule rule) : QObject(box), m_rule(std::move(rule))
{
    box->installEventFilter(this);
}

bool BoxKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys with no printable text, or with Control held, pass untouched, so editing keys and
    // shortcuts keep working.
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
        return false;
    const auto* box = qobject_cast<const QLineEdit*>(watched);
    // One refused character blocks the whole key press.
    for (QChar c : text)
        if (!m_rule(box, c))
            return true;
    return false;
}
