/*
 * Keeps the preview's current page and the enabled state of its four buttons. Every move goes
 * through settle, which sets the page and derives the flags from it. layoutPreviewSheet separately
 * fits the paper outline, its shadow and the printable image into the preview area.
 */
#include "output/PreviewNavigator.h"

#include "core/FileUtils.h"

#include <Qt>
#include <cmath>

void PreviewNavigator::open(int pageCount)
{
    m_count = pageCount;
    m_page = 1;
    m_first = m_previous = false;
    m_next = m_last = true;
}

void PreviewNavigator::settle(int page)
{
    m_page = page;
    // On a one-page document, all four buttons end up disabled.
    m_first = m_previous = page != 1;
    m_next = m_last = page != m_count;
}

bool PreviewNavigator::first()
{
    m_first = m_previous = false;
    if (m_page == 1)
        return false;
    settle(1);
    return true;
}

bool PreviewNavigator::previous()
{
    if (m_page - 1 <= 0)
        return false;
    settle(m_page - 1);
    return true;
}

bool PreviewNavigator::next()
{
    if (m_page + 1 > m_count)
        return false;
    settle(m_page + 1);
    return true;
}

bool PreviewNavigator::last()
{
    if (m_page == m_count || m_count < 1)
        return false;
    settle(m_count);
    return true;
}

int PreviewNavigator::goTo(const QString& typed)
{
    bool ok = false;
    const QString t = typed.trimmed();
    long long v = t.toLongLong(&ok);
    // Text that does not parse and is neither empty nor contains a minus goes to the last page. A
    // negative value that does parse is clamped to page 1.
    if (!ok) {
        // More digits than a number holds: beyond any page.
        if (t.isEmpty() || t.contains(QLatin1Char('-')))
            return 0;
        v = m_count;
    }
    if (m_count < 1)
        return 0;
    // The buttons follow the page shown, as after any other move.
    settle(int(std::clamp<long long>(v, 1, m_count)));
    return m_page;
}

bool PreviewNavigator::acceptsKey(int key, const QString& text)
{
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

namespace {
// Room around the sheet, and how far its shadow falls, in twips.
constexpr double SheetBorderTwips = 500;
constexpr int ShadowOffsetTwips = 50;
} // namespace

PreviewSheet layoutPreviewSheet(int fw, int fh, double pwt, double pht, double twt, double tht, double mx,
                                double my, int reserved)
{
    PreviewSheet s;
    if (pwt <= 0 || pht <= 0 || twt <= 0 || tht <= 0 || fw <= 0 || fh <= 0)
        return s;
    double ow, oh;
    // When the tile is proportionally wider than the area, the sheet is fitted to the width;
    // otherwise it is fitted to the height less the reserved part. The outline keeps the paper's
    // proportions either way.
    if (twt / tht > double(fw) / fh) {
        ow = fw - SheetBorderTwips;
        oh = ow * pht / pwt;
    } else {
        oh = fh - reserved - SheetBorderTwips;
        ow = oh * pwt / pht;
    }
    ow = std::max(ow, 1.0);
    oh = std::max(oh, 1.0);
    // Preview units per paper twip; for example, a 7500-high outline for 15840-twip paper gives
    // about 0.47.
    const double scale = oh / pht;
    const QSize outlineSize(int(std::lround(ow)), int(std::lround(oh)));
    const QPoint at = FileUtils::centerInContainer(QPoint(0, 0), outlineSize, QSize(fw, fh), true, true);
    s.outline = QRect(at, outlineSize);
    s.shadow = s.outline.translated(ShadowOffsetTwips, ShadowOffsetTwips);
    s.image = QRect(int(std::lround(at.x() + mx * scale)), int(std::lround(at.y() + my * scale)),
                    int(std::lround(twt * scale)), int(std::lround(tht * scale)));
    return s;
}
