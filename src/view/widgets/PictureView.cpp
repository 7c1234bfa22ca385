/*
 * Places the picture, rulers, unit box, scroll bars, scroll corner and tab strip on the area
 * widget and keeps them consistent with a ZoomModel. The display's position and size live in twips
 * and are converted with the screen's horizontal twips per pixel whenever they go to widgets. A
 * zoom change runs through showNewZoom: first the slider range, then layOutDisplay, which reads
 * the scroll bars and calls arrangeWorkspace for the bars and centring, then finishZoom, which
 * redraws the rulers. drawRulers also sets the origin next to the ruler bands that scrolling and
 * centring measure from. A resize of the area, seen by the event filter, repeats the arrangement.
 */
#include "view/widgets/PictureView.h"

#include "core/Units.h"
#include "view/models/CommandState.h"
#include "view/models/RulerModel.h"
#include "view/models/StatusText.h"
#include "view/models/WorkspaceLayout.h"
#include "view/widgets/ClickLabel.h"
#include "view/widgets/DisplayWidget.h"
#include "view/widgets/RulerWidget.h"
#include "view/widgets/StatusStrip.h"
#include "view/widgets/ZoomWidget.h"

#include <QEvent>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr double BandTwips = RulerWidget::BandTwips;
} // namespace

PictureView::PictureView(QWidget* area, ZoomWidget* zoomSlider, const ScaleModel& scale, const CommandState& commands,
                         QObject* parent)
    : QObject(parent), m_area(area), m_zoomSlider(zoomSlider), m_scale(scale), m_commands(commands)
{
    // Read before the widgets are created, since every twips-to-pixels conversion divides by it.
    m_tpp = Units::screenTwipsPerPixelX();
    createWidgets();
    connect(m_zoomSlider, &ZoomWidget::trackPressed, this, [this](double x, double left, double w) {
        if (m_zoom.trackPress(x, left, w))
            showNewZoom();
    });
    connect(m_zoomSlider, &ZoomWidget::trackDragged, this, [this](double x, double w) {
        if (m_zoom.trackDrag(x, w))
            showNewZoom();
    });
    // Resizes of the area reach eventFilter, which lays out the workspace again.
    m_area->installEventFilter(this);
}

PictureView::~PictureView()
{
    // The status strip is ours until a host takes it over.
    if (m_status && !m_status->parent())
        delete m_status;
}

void PictureView::createWidgets()
{
    m_display = new DisplayWidget(m_area);
    m_display->setGeometry(m_area->rect());
    m_display->setCursor(Qt::OpenHandCursor);

    m_horizontalRuler = new RulerWidget(Qt::Horizontal, m_area);
    m_verticalRuler = new RulerWidget(Qt::Vertical, m_area);
    m_unitBox = new ClickLabel(m_area);
    m_unitBox->setObjectName(QStringLiteral("unitBox"));
    m_unitBox->setAlignment(Qt::AlignCenter);
    m_unitBox->setAutoFillBackground(true);
    m_unitBox->setCursor(Qt::ArrowCursor);
    m_unitBox->setToolTip(QStringLiteral("Click to change the unit"));
    QPalette pal = m_unitBox->palette();
    pal.setColor(QPalette::Window, RulerWidget::BorderColour);
    m_unitBox->setPalette(pal);

    m_horizontalBar = new QScrollBar(Qt::Horizontal, m_area);
    m_horizontalBar->setObjectName(QStringLiteral("horizontalScrollBar"));
    m_verticalBar = new QScrollBar(Qt::Vertical, m_area);
    m_verticalBar->setObjectName(QStringLiteral("verticalScrollBar"));
    m_scrollCorner = new QWidget(m_area);
    m_scrollCorner->setObjectName(QStringLiteral("scrollCorner"));
    m_scrollCorner->setAutoFillBackground(true);
    connect(m_horizontalBar, &QScrollBar::valueChanged, this, &PictureView::horizontalScrolled);
    connect(m_verticalBar, &QScrollBar::valueChanged, this, &PictureView::verticalScrolled);

    // The area is not its parent, so a host can place it elsewhere.
    m_status = new StatusStrip(nullptr);
}

StatusStrip* PictureView::statusStrip() const
{
    return m_status.data();
}

ZoomWidget* PictureView::zoomSlider() const
{
    return m_zoomSlider.data();
}

// ------------------------------------------------------------------ geometry

int PictureView::toPixels(double twips) const
{
    // lround rounds halves away from zero. With 15 twips per pixel, 300 twips gives 20 and 337.5
    // gives 23.
    return static_cast<int>(std::lround(twips / m_tpp));
}

QRect PictureView::toPixels(const QRectF& r) const
{
    // Each edge is rounded on its own and the size is taken as the difference, so rectangles that
    // share an edge in twips share it in pixels too.
    const int l = toPixels(r.left()), t = toPixels(r.top());
    return QRect(l, t, toPixels(r.right()) - l, toPixels(r.bottom()) - t);
}

double PictureView::areaWidth() const { return m_area ? m_area->width() * m_tpp : 0; }
double PictureView::areaHeight() const { return m_area ? m_area->height() * m_tpp : 0; }

double PictureView::verticalBarWidth() const
{
    return m_verticalBar->sizeHint().width() * m_tpp;
}

double PictureView::horizontalBarHeight() const
{
    // The tab strip shares the bar's row: the row is as tall as the tabs.
    int h = m_horizontalBar->sizeHint().height();
    if (m_tabs)
        h = std::max(h, m_tabs->sizeHint().height());
    return h * m_tpp;
}

ScaleModel::Frame PictureView::scaleFrame() const
{
    // The third field is vertical over horizontal twips per pixel, which is 1 on a screen with
    // square pixels.
    return ScaleModel::Frame{double(m_pixelWidth), double(m_pixelHeight), Units::screenTwipsPerPixelY() / m_tpp};
}

PointerTools::Display PictureView::displayGeometry() const
{
    return PointerTools::Display{m_displayLeft, m_displayTop, m_displayWidth, m_displayHeight};
}

QRectF PictureView::displayRectTwips() const
{
    return QRectF(m_displayLeft, m_displayTop, m_displayWidth, m_displayHeight);
}

QPointF PictureView::pictureToArea(double x, double y) const
{
    // An empty picture maps every point to the display's corner instead of dividing by zero.
    if (m_pixelWidth <= 0 || m_pixelHeight <= 0)
        return QPointF(m_displayLeft, m_displayTop);
    // Example: a 1000-pixel-wide picture shown 30000 twips wide at left 300 puts x 500 at 300 +
    // 15000 = 15300 twips.
    return QPointF(m_displayLeft + x * m_displayWidth / m_pixelWidth, m_displayTop + y * m_displayHeight / m_pixelHeight);
}

ZoomModel::FitGeometry PictureView::fitGeometry() const
{
    ZoomModel::FitGeometry g;
    g.innerWidth = areaWidth();
    g.innerHeight = areaHeight();
    const QWidget* win = m_area ? m_area->window() : nullptr;
    // The outer height includes the window frame, as the zoom maximum's formula takes it. Without
    // a top-level window, the area height is used instead.
    g.outerHeight = win ? win->frameGeometry().height() * m_tpp : areaHeight();
    g.vbarWidth = verticalBarWidth();
    g.hbarHeight = horizontalBarHeight();
    g.originTop = m_originTop;
    return g;
}

void PictureView::syncDisplay()
{
    // Twips become widget pixels here without rounding, so the renderer gets fractional edges.
    m_display->setDisplayRect(QRectF(m_displayLeft / m_tpp, m_displayTop / m_tpp, m_displayWidth / m_tpp,
                                     m_displayHeight / m_tpp));
    m_display->setDisplayVisible(m_displayShown && hasPicture());
}

void PictureView::showDisplay()
{
    m_displayShown = hasPicture();
    syncDisplay();
}

void PictureView::setTabStrip(QWidget* tabs)
{
    m_tabs = tabs;
    // The strip must be a child of the area so that its geometry is in area coordinates, like the
    // bars'.
    if (m_tabs && m_tabs->parentWidget() != m_area)
        m_tabs->setParent(m_area);
    // Tabs keep their own widths; stretched tabs would feed back into the
    // strip's width.
    if (auto* bar = qobject_cast<QTabBar*>(tabs))
        bar->setExpanding(false);
}

// ------------------------------------------------------------------ picture

void PictureView::setPicture(const QImage& picture)
{
    // Hidden while the renderer and sizes change, then shown at once through syncDisplay.
    m_displayShown = false;
    m_display->renderer().setPicture(picture);
    m_pixelWidth = picture.width();
    m_pixelHeight = picture.height();
    // Width uses the horizontal and height the vertical twips per pixel, so the natural size is
    // the picture's size on screen at 100%.
    m_zoom.setNaturalSize(m_pixelWidth * m_tpp, m_pixelHeight * Units::screenTwipsPerPixelY());
    // The display takes the current zoom's size, but its position, the bars and the rulers wait
    // for the next layout.
    m_displayWidth = m_zoom.displayWidth();
    m_displayHeight = m_zoom.displayHeight();
    m_display->setDocumentBackground(true);
    m_displayShown = true;
    syncDisplay();
}

void PictureView::clearPicture()
{
    m_display->renderer().clear();
    m_pixelWidth = m_pixelHeight = 0;
    m_displayWidth = m_displayHeight = 0;
    m_displayShown = false;
    // Nothing left to measure: no ticks on the rulers.
    if (m_rulers)
        drawRulers();
    m_display->setDocumentBackground(false);
    syncDisplay();
    emit displayMoved();
}

const QImage& PictureView::picture() const { return m_display->renderer().picture(); }
bool PictureView::hasPicture() const { return !m_display->renderer().isNull(); }

// ------------------------------------------------------------------ zoom

void PictureView::showZoomRange()
{
    m_zoomSlider->setRange(m_zoom.value(), m_zoom.maximum());
}

void PictureView::setZoomRange()
{
    m_zoom.setZoomRange(fitGeometry());
    showZoomRange();
}

void PictureView::setZoomValue(int value)
{
    // A value that is unchanged after clamping still refreshes the slider.
    if (m_zoom.setValue(value))
        showNewZoom();
    else
        showZoomRange();
}

void PictureView::showNewZoom()
{
    showZoomRange();
    emit zoomValueChanged();
    // The layout comes before finishZoom so the rulers are drawn against the new display size.
    layOutDisplay(m_zoom.value());
    finishZoom();
}

void PictureView::refreshZoom()
{
    m_zoom.applyZoom();
    showNewZoom();
}

void PictureView::applyZoom()
{
    m_zoom.applyZoom();
    finishZoom();
}

void PictureView::finishZoom()
{
    emit zoomChanged(m_zoom.value());
    emit zoomButtonsChanged();
    drawRulers();
}

void PictureView::clearZoomButtons()
{
    m_zoom.clearZoomButtons();
    emit zoomButtonsChanged();
}

void PictureView::keepDisplayInsideOrigin()
{
    // Keeps the display from starting under the rulers: a left of 0 with the origin at 300 becomes
    // 300.
    if (m_displayLeft < m_originLeft)
        m_displayLeft = m_originLeft;
    if (m_displayTop < m_originTop)
        m_displayTop = m_originTop;
    syncDisplay();
    drawRulers();
}

void PictureView::layOutDisplay(int percent)
{
    m_displayShown = false;
    // A percent of 0 keeps the current geometry and only refreshes the text, bars and centring.
    if (percent != 0) {
        // The bar values are scroll offsets, so the display sits at their negation: a horizontal
        // value of 1200 puts it at -1200.
        m_displayLeft = -m_horizontalBar->value();
        m_displayTop = -m_verticalBar->value();
        m_displayWidth = m_zoom.displayWidthAt(percent);
        m_displayHeight = m_zoom.displayHeightAt(percent);
        // At the top of the vertical range, the display begins just below the rulers instead of at
        // 0.
        if (m_verticalBar->value() == 0)
            m_displayTop = m_originTop;
    }
    updateStatusText();
    // arrangeWorkspace may centre the display, so it runs before the display is shown again.
    arrangeWorkspace();
    m_displayShown = hasPicture();
    syncDisplay();
}

void PictureView::zoomIn()
{
    // The model steps the zoom and releases the zoom buttons.
    if (m_zoom.zoomIn())
        showNewZoom();
    else
        showZoomRange();
    layOutDisplay();
    finishZoom();
}

void PictureView::zoomOut()
{
    if (m_zoom.zoomOut())
        showNewZoom();
    else
        showZoomRange();
    layOutDisplay();
    finishZoom();
}

void PictureView::zoom100()
{
    // Already at 100: only the button is pressed, without moving the display.
    if (m_zoom.value() == 100) {
        m_zoom.zoom100();
        emit zoomButtonsChanged();
        return;
    }
    // From the origin, at the natural size.
    m_displayLeft = m_originLeft;
    m_displayTop = m_originTop;
    m_displayWidth = m_zoom.naturalWidth();
    m_displayHeight = m_zoom.naturalHeight();
    if (m_zoom.zoom100())
        showNewZoom();
    else
        showZoomRange();
    keepDisplayInsideOrigin();
    finishZoom();
}

void PictureView::zoomToWidth()
{
    if (m_zoom.zoomToWidth(fitGeometry()))
        showNewZoom();
    showZoomRange();
    keepDisplayInsideOrigin();
    finishZoom();
}

void PictureView::zoomToWindow()
{
    if (m_zoom.zoomToWindow(fitGeometry()))
        showNewZoom();
    showZoomRange();
    keepDisplayInsideOrigin();
    finishZoom();
}

void PictureView::wheelZoom(int rotation)
{
    if (m_zoom.wheel(rotation))
        showNewZoom();
    else
        showZoomRange();
}

// ------------------------------------------------------------------ scrolling

void PictureView::horizontalScrolled(int value)
{
    // The bar moves the display only when the display starts left of the origin or is wider than
    // the area beside the vertical bar. Otherwise the display keeps its place.
    if (m_originLeft > m_displayLeft || m_displayWidth > areaWidth() - verticalBarWidth()) {
        m_displayLeft = -value;
        syncDisplay();
        emit displayMoved();
        drawRulers();
        // The minimum is set back to the negated origin, so the lowest value puts the display's
        // left edge on the origin; for an origin of 300 that is -300.
        m_horizontalBar->setMinimum(static_cast<int>(std::lround(-m_originLeft)));
    }
}

void PictureView::verticalScrolled(int value)
{
    // The same test vertically; here the room leaves out the horizontal bar row and the status
    // height.
    if (m_originTop > m_displayTop || m_displayHeight > areaHeight() - horizontalBarHeight() - m_statusHeight) {
        m_displayTop = -value;
        syncDisplay();
        emit displayMoved();
        m_verticalBar->setMinimum(static_cast<int>(std::lround(-m_originTop)));
        drawRulers();
    }
}

// ------------------------------------------------------------------ workspace

void PictureView::arrangeWorkspace()
{
    QVector<double> widths;
    // Only a QTabBar reports tab widths. Any other strip widget gives an empty list, which the
    // layout treats as no tab.
    if (auto* bar = qobject_cast<QTabBar*>(m_tabs.data()))
        for (int i = 0; i < bar->count(); ++i)
            widths << bar->tabRect(i).width() * m_tpp;
    arrangeWorkspace(widths);
}

void PictureView::arrangeWorkspace(const QVector<double>& tabWidthsTwips)
{
    if (!m_area)
        return;
    WorkspaceLayout::Input in;
    in.width = areaWidth();
    in.height = areaHeight();
    in.toolbarHeight = m_toolbarHeight;
    in.statusHeight = m_statusHeight;
    in.vbarWidth = verticalBarWidth();
    in.hbarHeight = horizontalBarHeight();
    in.originLeft = m_originLeft;
    in.originTop = m_originTop;
    in.displayLeft = m_displayLeft;
    in.displayTop = m_displayTop;
    in.displayWidth = m_displayWidth;
    in.displayHeight = m_displayHeight;
    in.tabWidths = tabWidthsTwips;
    const WorkspaceLayout::Output o = WorkspaceLayout::arrange(in);

    m_verticalBar->setGeometry(toPixels(o.vbar));
    m_horizontalBar->setGeometry(toPixels(o.hbar));
    m_scrollCorner->setGeometry(toPixels(o.corner));
    if (m_tabs) {
        // The strip needs both the layout's decision and visible scroll bars. It then reaches down
        // to the area's bottom and is raised above the bars.
        if (o.tabStripVisible && m_commands.scrollBarsVisible()) {
            QRectF r = o.tabStrip;
            r.setHeight(in.height - r.top());
            m_tabs->setGeometry(toPixels(r));
            m_tabs->show();
            m_tabs->raise();
        } else {
            m_tabs->hide();
        }
    }

    // An enabled bar runs from the negated origin to the layout's maximum, with steps of at least
    // 1. A disabled bar keeps its old range.
    auto range = [](QScrollBar* bar, const WorkspaceLayout::ScrollRange& r, double origin) {
        if (r.enabled) {
            bar->setRange(static_cast<int>(std::lround(-origin)), r.maximum);
            bar->setSingleStep(std::max(1, r.smallChange));
            bar->setPageStep(std::max(1, r.largeChange));
        }
        bar->setEnabled(r.enabled);
    };
    range(m_horizontalBar, o.horizontal, m_originLeft);
    range(m_verticalBar, o.vertical, m_originTop);

    // Centre a display smaller than the area (after the ranges, whose
    // reactions may have moved it).
    if (in.height - m_originTop > m_displayHeight)
        m_displayTop = o.displayTop;
    if (in.width - m_originLeft > m_displayWidth)
        m_displayLeft = o.displayLeft;
    syncDisplay();
    emit displayMoved();
}

void PictureView::showScrollBars(bool on)
{
    m_horizontalBar->setVisible(on);
    m_verticalBar->setVisible(on);
    m_scrollCorner->setVisible(on);
    // Turning the bars back on does not show the tabs; the next arrangement does.
    if (!on && m_tabs)
        m_tabs->hide();
}

bool PictureView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        m_display->setGeometry(m_area->rect());
        // A resize releases all three zoom buttons, since a fit they show was made for the old
        // size.
        clearZoomButtons();
        // The arrangement waits until the area is visible and more than 3500 twips each way, and
        // is skipped while m_preview is set.
        if (m_area->isVisible() && areaWidth() > 3500 && areaHeight() > 3500 && !m_preview)
            arrangeWorkspace();
        // Also before the window is first shown: the bands span the area.
        if (m_rulers && !m_preview)
            drawRulers();
        emit displayMoved();
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------------ rulers

void PictureView::drawRulers()
{
    if (!m_rulers) {
        // Without rulers, the origin is the area's left edge just below the toolbar.
        m_originLeft = 0;
        m_originTop = m_toolbarHeight;
        return;
    }
    const double top = m_toolbarHeight;
    // The horizontal band starts 30 twips left of the area and is that much wider, so it still
    // reaches the right edge.
    const QRect horizontalBand = toPixels(QRectF(-30, top, areaWidth() + 30, BandTwips));
    const QRect verticalBand = toPixels(QRectF(0, top, BandTwips, areaHeight() - top));
    m_horizontalRuler->setGeometry(horizontalBand);
    m_verticalRuler->setGeometry(verticalBand);
    const double ppt = 1.0 / m_tpp;
    if (hasPicture()) {
        // Tick offsets are relative to each band: the display's pixel left minus the band's pixel
        // left. With 15 twips per pixel, a display left of 300 twips and a band at -2 pixels give
        // 22.
        m_horizontalRuler->setTicks(RulerModel::compute(m_displayWidth, m_scale.physicalWidth()),
                                    m_displayLeft * ppt - horizontalBand.left(), m_displayWidth * ppt, ppt);
        m_verticalRuler->setTicks(RulerModel::compute(m_displayHeight, m_scale.physicalHeight()),
                                  m_displayTop * ppt - verticalBand.top(), m_displayHeight * ppt, ppt);
    } else {
        // With no picture, the tick lists are empty, so the bands draw no scale.
        m_horizontalRuler->setTicks({}, 0, 0, ppt);
        m_verticalRuler->setTicks({}, 0, 0, ppt);
    }
    m_unitBox->setText(Units::symbol(m_scale.unit()));
    m_unitBox->setGeometry(toPixels(QRectF(0, top, BandTwips, BandTwips)));
    for (QWidget* w : {static_cast<QWidget*>(m_horizontalRuler), static_cast<QWidget*>(m_verticalRuler),
                       static_cast<QWidget*>(m_unitBox)})
        w->show();
    // Raised in this order so that where they overlap, the bars, and last the tab strip, stay
    // above the ruler bands.
    for (QWidget* w : {static_cast<QWidget*>(m_horizontalRuler), static_cast<QWidget*>(m_verticalRuler),
                       static_cast<QWidget*>(m_unitBox), static_cast<QWidget*>(m_horizontalBar),
                       static_cast<QWidget*>(m_verticalBar), m_scrollCorner})
        w->raise();
    if (m_tabs)
        m_tabs->raise();
    // From here on, scrolling and centring measure from the corner below and to the right of the
    // bands.
    m_originLeft = BandTwips;
    m_originTop = m_toolbarHeight + BandTwips;
}

void PictureView::setShowRulers(bool on)
{
    m_rulers = on;
    if (!on) {
        m_horizontalRuler->hide();
        m_verticalRuler->hide();
        m_unitBox->hide();
    } else {
        drawRulers();
    }
}

// ------------------------------------------------------------------ status

void PictureView::updateStatusText()
{
    // The status line is built from the pixel size and the scale's physical size and unit.
    m_status->setText(StatusText::format(hasPicture(), m_pixelWidth, m_pixelHeight, m_scale.physicalWidth(),
                                         m_scale.physicalHeight(), m_scale.unit()));
}

QString PictureView::statusText() const
{
    return m_status->text();
}
