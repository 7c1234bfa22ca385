/*
 * Builds and places the notes pop-up: a bold title and a plain-text label at fixed offsets, sized
 * to the measured text, painted with a frame, an icon and a rule. setText measures against the
 * screen at the window's current position, before showAt moves it. showAt then clamps the top left
 * so the window stays on the screen under the requested point.
 */
#include "records/NotesPopup.h"

#include "records/Icons.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace {
constexpr int Margin = 12;    // left of the text, and below it
constexpr int TextTop = 40;   // below the title and its line
constexpr int TitleTop = 9;

// Falls back to the primary screen, then to a fixed 1024 by 768 area when no screen is found at
// all.
QRect screenAt(const QPoint& p)
{
    QScreen* s = QGuiApplication::screenAt(p);
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
}

NotesPopup::NotesPopup(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("NotesPopup"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);

    auto* title = new QLabel(QStringLiteral("Notes:"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // The extra 22 pixels leave room for the 16-pixel icon that paintEvent draws at Margin, so the
    // title starts at 34.
    title->move(Margin + 22, TitleTop);
    title->adjustSize();

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("notesLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->move(Margin, TextTop);
}

QSize NotesPopup::sizeFor(const QString& text, const QFont& font, int maxLabelWidth, bool* wraps)
{
    const QFontMetrics fm(font);
    // The first measurement uses a practically unbounded rectangle, so the text's own line breaks
    // count but nothing wraps.
    QRect label = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
    const bool wrap = label.width() > maxLabelWidth;
    // Only a text wider than the limit is measured again with word wrap. A 900-pixel line under a
    // 960 limit keeps its width; under a 400 limit the label becomes 400 wide and as tall as its
    // wrapped lines.
    if (wrap)
        label = fm.boundingRect(QRect(0, 0, maxLabelWidth, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                text);
    if (wraps)
        *wraps = wrap;
    const int labelWidth = wrap ? maxLabelWidth : label.width();
    // For example, a 150 by 20 label gives 174 by 72 before the minimums, so the result is 200 by
    // 130.
    return {std::max(labelWidth + 2 * Margin, MinimumWidth), std::max(label.height() + TextTop + Margin, MinimumHeight)};
}

void NotesPopup::setText(const QString& text)
{
    const QRect screen = screenAt(pos());
    bool wrap = false;
    QSize size = sizeFor(text, m_label->font(), screen.width() / 2, &wrap);
    // The window is never larger than the screen, even for a longer text; the label shrinks with
    // it below.
    size = size.boundedTo(screen.size());
    m_label->setWordWrap(wrap);
    m_label->setText(text);
    m_label->resize(size.width() - 2 * Margin, size.height() - TextTop - Margin);
    resize(size);
}

QString NotesPopup::text() const
{
    return m_label->text();
}

void NotesPopup::showAt(const QPoint& globalPos)
{
    const QRect screen = screenAt(globalPos);
    QPoint p = globalPos;
    // std::max keeps the upper bound at or above the lower one, so a window wider than the screen
    // sticks to the screen's left edge. right() + 1 is used because QRect's right edge is
    // inclusive.
    p.setX(std::clamp(p.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - width())));
    p.setY(std::clamp(p.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - height())));
    move(p);
    show();
    raise();
}

void NotesPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.setPen(pal.color(QPalette::Dark));
    // Shrunk by one pixel so the one-pixel frame lies inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QSvgRenderer icon(RecordsIcons::path(QStringLiteral("Notes")));
    if (icon.isValid())
        icon.render(&p, QRectF(Margin, TitleTop, 16, 16));
    p.setPen(pal.color(QPalette::Mid));
    // The rule sits 8 pixels above the text, between the title and the label.
    p.drawLine(Margin, TextTop - 8, width() - Margin, TextTop - 8);
}
