#include "view/widgets/ScaleBox.h"

#include <QKeyEvent>
#include <QStyle>

ScaleBox::ScaleBox(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("scaleEdit"));
    setText(QStringLiteral("0"));
}

void ScaleBox::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (!t.isEmpty() && t[0].isPrint()) {
        // Typed characters: the filter, and at most 6 of them in the box.
        if (!(t[0].isDigit() && t[0].unicode() < 128) && t[0] != QLatin1Char('.')) {
            e->accept(); // dropped
            return;
        }
        if (text().size() - selectedText().size() >= 6) {
            e->accept();
            return;
        }
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

int ScaleBox::widthForText(const QString& sample) const
{
    // Text margins, the frame and the cursor's room, as the line edit lays them out.
    const QMargins m = textMargins();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return fontMetrics().horizontalAdvance(sample) + m.left() + m.right() + frame + 2 * 2 + 4;
}
