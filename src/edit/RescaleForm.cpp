/*
 * Parses, bounds, stores and lays out the Rescale percentage held by RescaleForm.
 */
#include "edit/RescaleForm.h"

#include "core/Settings.h"

#include <algorithm>

namespace {
const QString Section = QStringLiteral("Settings");
}

void RescaleForm::setPercentText(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Anything that is not a positive whole number, such as "", "abc" or "0", becomes 0, which
    // isValid refuses.
    m_percent = ok && v > 0 ? v : 0;
}

void RescaleForm::load()
{
    const int p = Settings::readInt(Section, QStringLiteral("RescalePercent"), 100);
    // A stored value outside 1–999 falls back to 100.
    m_percent = p >= 1 && p <= 999 ? p : 100;
}

void RescaleForm::store() const
{
    Settings::writeNumber(Section, QStringLiteral("RescalePercent"), m_percent);
}

QRectF RescaleForm::previewRect(const QRectF& area, const QSizeF& atHundred) const
{
    const QSizeF size = atHundred * factor();
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                  size.height());
}
