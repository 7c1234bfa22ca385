/*
 * Builds the print preview: a toolbar for paging, a page box, Close and Print above a
 * PreviewSheetArea that draws the paper and the page image. Every page move goes through the
 * PreviewNavigator m_nav. navigate() and the page box both end in showPage(), which asks the
 * PrintService for a fresh preview from a newly built TileSource, updates the page count, and lays
 * the sheet out in twips before the sheet area converts it to screen pixels. Key presses reach
 * handleKey() from both the pane itself and, through the event filter, the page box.
 */
#include "output/PrintPreviewPane.h"

#include "output/PrintService.h"
#include "core/Units.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

PreviewSheetArea::PreviewSheetArea(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt's own background fill is not needed.
    setAutoFillBackground(false);
}

// Each twip value is divided by the screen's twips per pixel on its own axis and rounded
// separately; for example, at 15 twips per pixel an x of 1440 twips becomes 96 pixels.
void PreviewSheetArea::setSheet(const PreviewSheet& t, const QImage& page)
{
    const double tx = Units::screenTwipsPerPixelX(), ty = Units::screenTwipsPerPixelY();
    auto px = [&](const QRect& r) {
        return QRect(int(std::lround(r.x() / tx)), int(std::lround(r.y() / ty)), int(std::lround(r.width() / tx)),
                     int(std::lround(r.height() / ty)));
    };
    m_outline = px(t.outline);
    m_shadow = px(t.shadow);
    m_image = px(t.image);
    m_page = page;
    update();
}

void PreviewSheetArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The application-workspace colour behind the sheet.
    p.fillRect(rect(), palette().color(QPalette::Dark));
    // An empty outline, which is the case before any setSheet call, leaves only the workspace
    // colour.
    if (m_outline.isEmpty())
        return;
    p.fillRect(m_shadow, Qt::black);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // With a one-pixel pen, drawRect covers one pixel more to the right and below, so the
    // rectangle is shrunk by one to keep the border inside m_outline.
    p.drawRect(m_outline.adjusted(0, 0, -1, -1));
    if (!m_page.isNull() && !m_image.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(m_image, m_page);
    }
}

// m_source is called again for every preview and print, so each of them sees the source as it is
// at that moment; all child widgets are parented to the pane.
PrintPreviewPane::PrintPreviewPane(PrintService* service, std::function<TileSource()> source, QWidget* parent)
    : QWidget(parent), m_service(service), m_source(std::move(source))
{
    m_toolBar = new QToolBar(this);
    m_firstAction = m_toolBar->addAction(QStringLiteral("First"));
    m_firstAction->setToolTip(QStringLiteral("First Page"));
    m_previousAction = m_toolBar->addAction(QStringLiteral("Previous"));
    m_previousAction->setToolTip(QStringLiteral("Previous Page"));
    m_nextAction = m_toolBar->addAction(QStringLiteral("Next"));
    m_nextAction->setToolTip(QStringLiteral("Next Page"));
    m_lastAction = m_toolBar->addAction(QStringLiteral("Last"));
    m_lastAction->setToolTip(QStringLiteral("Last Page"));
    m_toolBar->addSeparator();
    m_pageCaption = new QLabel(QStringLiteral("Page"), this);
    m_toolBar->addWidget(m_pageCaption);
    m_pageEdit = new QLineEdit(this);
    m_pageEdit->setMaximumWidth(60);
    // The filter lets eventFilter see the page box's key presses before the line edit handles
    // them.
    m_pageEdit->installEventFilter(this);
    m_toolBar->addWidget(m_pageEdit);
    m_pageCountLabel = new QLabel(QStringLiteral("of 0"), this);
    m_toolBar->addWidget(m_pageCountLabel);
    m_toolBar->addSeparator();
    m_textToolBar = new QToolBar(this);
    m_closeAction = m_textToolBar->addAction(QStringLiteral("Close"));
    m_closeAction->setToolTip(QStringLiteral("Close Print Preview"));
    m_printButton = new QToolButton(this);
    m_printButton->setText(QStringLiteral("Print"));
    m_printButton->setToolTip(QStringLiteral("Print Document"));
    m_printButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(m_printButton);
    m_printCurrentAction = menu->addAction(QStringLiteral("Print Current Page"));
    m_printCurrentAction->setObjectName(QStringLiteral("PrintCurrent"));
    m_printButton->setMenu(menu);
    m_textToolBar->addWidget(m_printButton);
    m_toolBar->addWidget(m_textToolBar);

    m_sheet = new PreviewSheetArea(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_sheet, 1);
    // StrongFocus lets the pane receive the keys that handleKey turns into paging and closing.
    setFocusPolicy(Qt::StrongFocus);

    connect(m_firstAction, &QAction::triggered, this, [this] { navigate(&PreviewNavigator::first); });
    connect(m_previousAction, &QAction::triggered, this, [this] { navigate(&PreviewNavigator::previous); });
    connect(m_nextAction, &QAction::triggered, this, [this] { navigate(&PreviewNavigator::next); });
    connect(m_lastAction, &QAction::triggered, this, [this] { navigate(&PreviewNavigator::last); });
    // The navigator and buttons are reset before closed is emitted, so the host already sees the
    // reset state when it reacts.
    connect(m_closeAction, &QAction::triggered, this, [this] {
        m_nav.open(m_nav.pageCount());  // Next and Last enabled for the next opening
        syncButtons();
        emit closed();
    });
    connect(m_printButton, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->printAll(m_source(), window());
    });
    connect(m_printCurrentAction, &QAction::triggered, this, [this] {
        if (m_service)
            m_service->printPages(m_source(), m_nav.page(), m_nav.page(), window());
    });
}

// The navigator is first opened with a count of zero, because the real count is only learned
// inside showPage from the service's result; it is then opened again with that count.
void PrintPreviewPane::open()
{
    m_nav.open(0);
    m_pageEdit->setText(QStringLiteral("1"));
    showPage(1);
    // Page 1 is shown on opening whatever the count; only the count is new.
    m_nav.open(m_nav.pageCount());
    syncButtons();
}

void PrintPreviewPane::showPage(int page)
{
    // Without a service the sheet and the page count are left as they were.
    if (!m_service)
        return;
    const TileResult r = m_service->previewPage(m_source(), page);
    m_nav.setPageCount(r.pageCount);
    m_pageCountLabel->setText(QStringLiteral("of ") + QString::number(r.pageCount));
    const TileLayout& l = r.layout;
    const double tpu = l.twipsPerUnit();
    const double tx = Units::screenTwipsPerPixelX(), ty = Units::screenTwipsPerPixelY();
    // The sheet area's pixel size is converted to twips, and the printable size is converted from
    // layout units with twipsPerUnit; in inches that is 1440 per unit, so an 8-inch printable
    // width is passed as 11520 twips.
    const PreviewSheet s = layoutPreviewSheet(int(m_sheet->width() * tx), int(m_sheet->height() * ty),
                                              l.paperWidthTwips(), l.paperHeightTwips(), l.printableWidth() * tpu,
                                              l.printableHeight() * tpu, l.marginXTwips(), l.marginYTwips(), 0);
    m_sheet->setSheet(s, r.previewImage);
    // However the page was chosen (buttons, keys, the page box), the
    // buttons show the navigator's state for it.
    syncButtons();
}

// The buttons are synced even when the move fails, but the page is only redrawn, and the page box
// only rewritten, when the page actually changed.
void PrintPreviewPane::navigate(bool (PreviewNavigator::*move)())
{
    const bool changed = (m_nav.*move)();
    syncButtons();
    if (!changed)
        return;
    m_pageEdit->setText(QString::number(m_nav.page()));
    showPage(m_nav.page());
}

void PrintPreviewPane::syncButtons()
{
    m_firstAction->setEnabled(m_nav.firstEnabled());
    m_previousAction->setEnabled(m_nav.previousEnabled());
    m_nextAction->setEnabled(m_nav.nextEnabled());
    m_lastAction->setEnabled(m_nav.lastEnabled());
}

void PrintPreviewPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout is redone only when both sides exceed 3500 twips; at 15 twips per pixel that
    // means at least 234 pixels each.
    const double tx = Units::screenTwipsPerPixelX(), ty = Units::screenTwipsPerPixelY();
    // Below this the sheet is left as it is: too small to lay out again.
    const double smallestTwips = 3500;
    if (isVisible() && width() * tx > smallestTwips && height() * ty > smallestTwips)
        showPage(m_nav.page());
}

bool PrintPreviewPane::handleKey(QKeyEvent* event)
{
    // "+" and "-" are matched by the typed text, not the key code, so any key that produces these
    // characters pages.
    if (event->text() == QLatin1String("+"))
        navigate(&PreviewNavigator::next);
    else if (event->text() == QLatin1String("-"))
        navigate(&PreviewNavigator::previous);
    else if (event->key() == Qt::Key_Escape)
        m_closeAction->trigger();
    else
        return false;
    event->accept();
    return true;
}

void PrintPreviewPane::keyPressEvent(QKeyEvent* event)
{
    // Other keys are left to the parents, ignored.
    if (!handleKey(event))
        event->ignore();
}

// Keys are consumed in this order: paging and Esc first, then any key that
// PreviewNavigator::acceptsKey rejects, then Return and Enter; the keys it allows reach the line
// edit.
bool PrintPreviewPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pageEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key))
            return true;
        if (!PreviewNavigator::acceptsKey(key->key(), key->text()))
            return true;  // every other key is dropped
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only a result above zero is taken as a page, and the box is rewritten with that
            // number; showPage ends with syncButtons, so the buttons follow the typed page. Return
            // is consumed even when the text is rejected.
            const int page = m_nav.goTo(m_pageEdit->text());
            if (page > 0) {
                m_pageEdit->setText(QString::number(page));
                showPage(page);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
