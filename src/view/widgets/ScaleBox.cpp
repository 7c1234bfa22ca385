#include "view/widgets/ScaleBox.h"

#include "view/models/ScaleModel.h"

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
        // Typed characters: the filter, and only as many as fit.
        if (!ScaleModel::keyPasses(t[0])) {
            e->accept(); // dropped
            return;
        }
        if (!ScaleModel::typedFits(text().size(), selectedText().size())) {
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
