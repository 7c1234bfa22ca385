#include "view/widgets/ViewController.h"

#include "view/models/ViewMath.h"
#include "view/widgets/ViewWidgets.h"
#include "view/models/WorkspaceLayout.h"
#include "core/Settings.h"
#include "view/models/StatusText.h"
#include "core/Units.h"

#include <QAction>
#include <algorithm>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QSet>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QWheelEvent>

#include <cmath>

// The icons live in the library's resources, which a static library must
// register by hand.
static void initViewResources()
{
    Q_INIT_RESOURCE(view);
}

namespace {
const QString kSettings = QStringLiteral("Settings");
const QStringList kCropCommands = {QStringLiteral("&Copy"), QStringLiteral("Cr&op"),
                                   QStringLiteral("Crop and Fit to Page")};
constexpr double BandTwips = RulerWidget::BandTwips;
} // namespace

ViewController::ViewController(QWidget* pictureArea, QObject* parent) : QObject(parent), m_area(pictureArea)
{
    initViewResources();
    m_tpp = Units::screenTwipsPerPixelX();

    m_display = new DisplayWidget(m_area);
    m_display->setGeometry(m_area->rect());
    m_display->onPress = [this](QMouseEvent* e) { onPress(e); };
    m_display->onMove = [this](QMouseEvent* e) { onMove(e); };
    m_display->onRelease = [this](QMouseEvent* e) { onRelease(e); };
    m_display->onWheel = [this](QWheelEvent* e) { onWheel(e); };
    m_display->onLeave = [this] {
        if (m_crossShown)
            showCrosshairLines(false);
    };
    m_display->setCursor(Qt::OpenHandCursor);

    m_rulerH = new RulerWidget(Qt::Horizontal, m_area);
    m_rulerV = new RulerWidget(Qt::Vertical, m_area);
    m_unitBox = new ClickLabel(m_area);
    m_unitBox->setObjectName(QStringLiteral("txtlblScale2"));
    m_unitBox->setAlignment(Qt::AlignCenter);
    m_unitBox->setAutoFillBackground(true);
    m_unitBox->setCursor(Qt::ArrowCursor);
    m_unitBox->setToolTip(QStringLiteral("Click to change the unit"));

    m_hbar = new QScrollBar(Qt::Horizontal, m_area);
    m_hbar->setObjectName(QStringLiteral("fscrHoriz"));
    m_vbar = new QScrollBar(Qt::Vertical, m_area);
    m_vbar->setObjectName(QStringLiteral("fscrVert"));
    m_corner = new QWidget(m_area);
    m_corner->setObjectName(QStringLiteral("picCorner"));
    m_corner->setAutoFillBackground(true);
    connect(m_hbar, &QScrollBar::valueChanged, this, &ViewController::horizontalScrolled);
    connect(m_vbar, &QScrollBar::valueChanged, this, &ViewController::verticalScrolled);

    // The scale group: the label with the box lying between its word and
    // its unit.
    m_scaleGroup = new QWidget;
    m_scaleGroup->setObjectName(QStringLiteral("picScaleTB"));
    m_scaleLabel = new ScaleCaption(m_scaleGroup);
    m_scaleLabel->setObjectName(QStringLiteral("txtlblScale"));
    m_scaleLabel->setTextFormat(Qt::PlainText);
    m_scaleBox = new ScaleBox(m_scaleGroup);
    {
        const QFontMetrics fm(m_scaleLabel->font());
        const int h = std::max(fm.height() + 8, 22);
        const int boxLeft = std::max(toPx(480), fm.horizontalAdvance(QStringLiteral("Scale: ")));
        const int boxW = m_scaleBox->widthForText(QStringLiteral("00000.000"));
        const int groupW = boxLeft + boxW + fm.horizontalAdvance(QStringLiteral(" mm")) + 4;
        m_scaleGroup->setFixedSize(groupW, h);
        m_scaleLabel->setGeometry(0, 0, groupW, h);
        m_scaleBox->setGeometry(boxLeft, 1, boxW, h - 2);
    }
    connect(m_scaleBox, &QLineEdit::textEdited, this, [this](const QString&) { afterScaleBoxChanged(); });
    connect(m_scaleLabel, &ClickLabel::clicked, this, [this] {
        if (m_cmd.scaleBoxEnabled)
            toggleUnit();
    });
    connect(m_unitBox, &ClickLabel::clicked, this, [this] {
        if (m_cmd.scaleBoxEnabled)
            toggleUnit();
        if (m_scaleBox->isEnabled())
            m_scaleBox->setFocus();
    });

    m_zoomWidget = new ZoomWidget(nullptr, &m_closeClicked);
    connect(m_zoomWidget, &ZoomWidget::minusClicked, this, [this] { dispatchToolbar(QStringLiteral("ZoomOut")); });
    connect(m_zoomWidget, &ZoomWidget::plusClicked, this, [this] { dispatchToolbar(QStringLiteral("ZoomIn")); });
    connect(m_zoomWidget, &ZoomWidget::trackPressed, this, [this](double x, double left, double w) {
        if (m_zoom.trackPress(x, left, w))
            zoomChangeReaction();
    });
    connect(m_zoomWidget, &ZoomWidget::trackDragged, this, [this](double x, double w) {
        if (m_zoom.trackDrag(x, w))
            zoomChangeReaction();
    });
    connect(m_zoomWidget, &ZoomWidget::leftWidget, this, [this] { m_closeClicked = false; });

    m_close = new CloseButton(nullptr, &m_closeClicked);
    connect(m_close, &CloseButton::clicked, this, &ViewController::closeRequested);
    m_status = new ::StatusStrip(nullptr);

    m_scale.setUnit(Units::fromSymbol(Settings::read(kSettings, QStringLiteral("UnitOfMeasure"), QStringLiteral("in"))));
    m_lock = Settings::readBool(kSettings, QStringLiteral("Lock"), false);
    m_crosshairs = Settings::readBool(kSettings, QStringLiteral("Crosshairs"), false);
    m_rulers = Settings::readBool(kSettings, QStringLiteral("Rulers"), true);
    m_scaleLabel->setText(m_scale.caption());

    m_area->installEventFilter(this);
    qApp->installEventFilter(this);
    showNoDocument();
    // The start-up scale on the empty picture: caption, rulers and origin.
    drawRulers();
}

ViewController::~ViewController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // Widgets the host never took over are still ours.
    for (QWidget* w : {static_cast<QWidget*>(m_zoomWidget.data()), static_cast<QWidget*>(m_close.data()),
                       static_cast<QWidget*>(m_status.data()), m_scaleGroup.data()})
        if (w && !w->parent())
            delete w;
}

// ------------------------------------------------------------------ helpers

int ViewController::toPx(double twips) const
{
    return static_cast<int>(std::lround(twips / m_tpp));
}

QRect ViewController::toPx(const QRectF& r) const
{
    const int l = toPx(r.left()), t = toPx(r.top());
    return QRect(l, t, toPx(r.right()) - l, toPx(r.bottom()) - t);
}

double ViewController::areaWidth() const { return m_area ? m_area->width() * m_tpp : 0; }
double ViewController::areaHeight() const { return m_area ? m_area->height() * m_tpp : 0; }

double ViewController::vBarWidth() const
{
    return m_vbar->sizeHint().width() * m_tpp;
}

double ViewController::hBarHeight() const
{
    // The tab strip shares the bar's row: the row is as tall as the tabs.
    int h = m_hbar->sizeHint().height();
    if (m_tabs)
        h = std::max(h, m_tabs->sizeHint().height());
    return h * m_tpp;
}

ScaleModel::Frame ViewController::scaleFrame() const
{
    return ScaleModel::Frame{double(m_pixelW), double(m_pixelH), Units::screenTwipsPerPixelY() / m_tpp};
}

PointerTools::Display ViewController::toolDisplay() const
{
    return PointerTools::Display{m_dispLeft, m_dispTop, m_dispW, m_dispH};
}

QRectF ViewController::displayRectTwips() const
{
    return QRectF(m_dispLeft, m_dispTop, m_dispW, m_dispH);
}

ZoomModel::FitGeometry ViewController::fitGeometry() const
{
    ZoomModel::FitGeometry g;
    g.innerWidth = areaWidth();
    g.innerHeight = areaHeight();
    const QWidget* win = m_area ? m_area->window() : nullptr;
    g.outerHeight = win ? win->frameGeometry().height() * m_tpp : areaHeight();
    g.vbarWidth = vBarWidth();
    g.hbarHeight = hBarHeight();
    g.originTop = m_originTop;
    return g;
}

void ViewController::setCloseVisible(bool on)
{
    // A widget on a toolbar shows and hides through its action.
    if (m_closeAction)
        m_closeAction->setVisible(on);
    else
        m_close->setVisible(on);
}

bool ViewController::windowIsForeground() const
{
    return m_area && m_area->window()->isActiveWindow();
}

void ViewController::syncDisplay()
{
    m_display->setDisplayRect(QRectF(m_dispLeft / m_tpp, m_dispTop / m_tpp, m_dispW / m_tpp, m_dispH / m_tpp));
    m_display->setDisplayVisible(m_dispVisible && hasPicture());
}

void ViewController::syncOverlays()
{
    const QLineF l = scaleLine();
    m_display->setScaleLine(QLineF(l.x1() / m_tpp, l.y1() / m_tpp, l.x2() / m_tpp, l.y2() / m_tpp), m_lineShown);
    m_display->setCropRect(QRectF(m_crop.left / m_tpp, m_crop.top / m_tpp, m_crop.width / m_tpp, m_crop.height / m_tpp),
                          m_crop.shown);
    m_display->setCrosshairs(m_crossAt / m_tpp, m_crossShown, PointerTools::lookFor(m_tool, m_scale.direction()));
}

QIcon ViewController::iconFor(const QString& key) const
{
    const QString path = QStringLiteral(":/icons/") + key + QStringLiteral(".svg");
    if (QFile::exists(path))
        return QIcon(path);
    // Drawn stand-in: the key's initials on a tile.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 90, 140));
    p.setBrush(QColor(235, 242, 252));
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    QString initials;
    for (QChar c : key)
        if (c.isUpper() || c.isDigit())
            initials += c;
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, initials.left(2));
    return QIcon(pm);
}

// ------------------------------------------------------------------ host widgets

QWidget* ViewController::statusStrip() const { return m_status.data(); }
QWidget* ViewController::closeButtonWidget() const { return m_close.data(); }

void ViewController::setTabStrip(QWidget* tabs)
{
    m_tabs = tabs;
    if (m_tabs && m_tabs->parentWidget() != m_area)
        m_tabs->setParent(m_area);
    // Tabs keep their own widths; stretched tabs would feed back into the
    // strip's width.
    if (auto* tb = qobject_cast<QTabBar*>(tabs))
        tb->setExpanding(false);
}

QAction* ViewController::toolbarAction(const QString& key) const
{
    if (!m_toolbar || key.isEmpty())
        return nullptr;
    for (QAction* a : m_toolbar->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

QToolBar* ViewController::buildToolbar(QWidget* parent)
{
    if (m_toolbar)
        return m_toolbar;
    m_toolbar = new QToolBar(parent);
    m_toolbar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(20, 20));
    m_groupA = new QActionGroup(m_toolbar);
    m_groupA->setExclusive(true);
    m_groupB = new QActionGroup(m_toolbar);
    m_groupB->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    for (const CommandTable::Entry& e : CommandTable::toolbar()) {
        const QString key = QLatin1String(e.key);
        switch (e.kind) {
        case CommandTable::Kind::Separator:
            m_toolbar->addSeparator();
            break;
        case CommandTable::Kind::Blank:
            if (e.number == 20)
                m_scaleAction = m_toolbar->addWidget(m_scaleGroup);
            else if (e.number == 30)
                m_zoomAction = m_toolbar->addWidget(m_zoomWidget);
            break;
        default: {
            QAction* a = m_toolbar->addAction(iconFor(key), QLatin1String(e.toolTip));
            a->setObjectName(key);
            a->setData(key);
            a->setToolTip(QLatin1String(e.toolTip));
            if (e.kind == CommandTable::Kind::GroupA || e.kind == CommandTable::Kind::GroupB) {
                a->setCheckable(true);
                (e.kind == CommandTable::Kind::GroupA ? m_groupA : m_groupB)->addAction(a);
            }
            connect(a, &QAction::triggered, this, [this, key] { dispatchToolbar(key); });
            break;
        }
        }
    }
    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    const bool closeShown = hasPicture();
    m_close->setVisible(true); // from now on its action shows and hides it
    m_closeAction = m_toolbar->addWidget(m_close);
    m_closeAction->setVisible(closeShown);
    m_toolbar->installEventFilter(this);
    syncCommands();
    syncZoomButtons();
    return m_toolbar;
}

int ViewController::toolbarWidthThrough(const QAction* last, const QSet<QAction*>& without) const
{
    const QMargins m = m_toolbar->contentsMargins();
    const int spacing = m_toolbar->layout() ? m_toolbar->layout()->spacing() : 0;
    int w = m.left() + m.right() + m_toolbar->style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, m_toolbar);
    if (m_toolbar->layout())
        w += m_toolbar->layout()->contentsMargins().left() + m_toolbar->layout()->contentsMargins().right();
    for (QAction* a : m_toolbar->actions()) {
        if (a->isVisible() && !without.contains(a))
            if (QWidget* item = m_toolbar->widgetForAction(a))
                w += std::max(item->sizeHint().width(), item->minimumWidth()) + spacing;
        if (a == last)
            break;
    }
    return w;
}

void ViewController::fitToolbarToWidth()
{
    if (!m_toolbar || !m_scaleAction)
        return;
    for (QAction* a : m_narrowHidden)
        if (a)
            a->setVisible(true);
    m_narrowHidden.clear();
    // The toolbar's overflow takes the items from its right end. So that the
    // scale box, and where there is room the zoom slider with its
    // percentage, stay in view, buttons whose commands the menus also offer
    // step aside first. The tools, found only here, always stay.
    auto actions = [this](std::initializer_list<const char*> keys) {
        QList<QAction*> list;
        for (const char* k : keys)
            if (QAction* a = toolbarAction(QLatin1String(k)); a && a->isVisible())
                list.append(a);
        return list;
    };
    const int room = m_toolbar->width();
    auto dropsFor = [&](const QAction* target, const QList<QAction*>& order, QSet<QAction*>* drops) {
        for (QAction* a : order) {
            if (toolbarWidthThrough(target, *drops) <= room)
                return true;
            drops->insert(a);
        }
        return toolbarWidthThrough(target, *drops) <= room;
    };
    QSet<QAction*> drops;
    const bool zoomShown = m_zoomAction && m_zoomAction->isVisible();
    if (!zoomShown || !dropsFor(m_zoomAction, actions({"InsertPDF", "Airfoil", "Notes", "Rescale", "Scan", "PrintCrop",
                                                      "Paste", "Copy", "Zoom100", "FitWidth", "Fit"}),
                                &drops)) {
        drops.clear();
        dropsFor(m_scaleAction, actions({"Airfoil", "Notes", "Rescale", "Scan", "PrintCrop", "Paste", "Copy", "Save",
                                        "PrintPreview", "Print"}),
                 &drops);
    }
    for (QAction* a : drops) {
        a->setVisible(false);
        m_narrowHidden.append(a);
    }
    // A separator with nothing left in its group goes too.
    bool anyBefore = false;
    for (QAction* a : m_toolbar->actions()) {
        if (a == m_scaleAction)
            break;
        if (a->isSeparator()) {
            if (!anyBefore && a->isVisible()) {
                a->setVisible(false);
                m_narrowHidden.append(a);
            }
            anyBefore = false;
        } else if (a->isVisible()) {
            anyBefore = true;
        }
    }
}

void ViewController::styleToolbars(QMenuBar* menuBar)
{
    if (m_toolbar) {
        m_toolbar->setStyleSheet(QStringLiteral(
            "QToolBar#tbToolBar { border: none; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
            "stop:0 #e3effd, stop:0.5 #c4daf7, stop:1 #a9c6ef); }"));
        for (const char* k : {"ZoomIn", "ZoomOut"})
            if (QAction* a = toolbarAction(QLatin1String(k)))
                a->setVisible(false);
    }
    if (m_zoomAction)
        m_zoomAction->setVisible(true);
    else
        m_zoomWidget->setVisible(true);
    m_status->setVisible(true);
    m_rulerH->setColours(QColor(140, 170, 210), QColor(146, 180, 224));
    m_rulerV->setColours(QColor(140, 170, 210), QColor(146, 180, 224));
    QPalette pal = m_unitBox->palette();
    pal.setColor(QPalette::Window, QColor(140, 170, 210));
    m_unitBox->setPalette(pal);
    if (menuBar)
        menuBar->setStyleSheet(QStringLiteral("QMenuBar { background-color: rgb(160, 191, 245); }"));
}

// ------------------------------------------------------------------ picture

void ViewController::setPicture(const QImage& picture)
{
    if (picture.isNull())
        return;
    m_dispVisible = false;
    m_display->renderer().setPicture(picture);
    m_pixelW = picture.width();
    m_pixelH = picture.height();
    m_zoom.setNaturalSize(m_pixelW * m_tpp, m_pixelH * Units::screenTwipsPerPixelY());
    m_dispW = m_zoom.displayWidth();
    m_dispH = m_zoom.displayHeight();
    m_scale.resetToInches(m_pixelW, m_pixelH, m_tpp, Units::screenTwipsPerPixelY());
    m_display->setDocumentBackground(true);
    setCloseVisible(true);
    m_dispVisible = true;
    syncDisplay();
    enableDocumentCommands();
}

void ViewController::showNoDocument()
{
    m_display->renderer().clear();
    m_pixelW = m_pixelH = 0;
    m_dispW = m_dispH = 0;
    m_dispVisible = false;
    // Nothing left to measure: no value in the box, no ticks on the rulers.
    m_scale.setText(QStringLiteral("0"));
    m_scaleBox->clear();
    if (m_rulers)
        drawRulers();
    m_lineShown = false;
    m_crop.shown = false;
    setCloseVisible(false);
    m_display->setDocumentBackground(false);
    syncDisplay();
    syncOverlays();
    disableDocumentCommands();
}

const QImage& ViewController::picture() const { return m_display->renderer().picture(); }
bool ViewController::hasPicture() const { return !m_display->renderer().isNull(); }

// ------------------------------------------------------------------ zoom

void ViewController::setZoomRange()
{
    m_zoom.setZoomRange(fitGeometry());
    m_zoomWidget->setRange(m_zoom.value(), m_zoom.maximum());
}

void ViewController::setZoomValue(int value)
{
    if (m_zoom.setValue(value))
        zoomChangeReaction();
    else
        m_zoomWidget->setRange(m_zoom.value(), m_zoom.maximum());
}

void ViewController::zoomChangeReaction()
{
    m_zoomWidget->setRange(m_zoom.value(), m_zoom.maximum());
    hideScaleLineAndCrop();
    disableCropCommands();
    refreshView(QString(), m_zoom.value());
    applyZoom();
}

void ViewController::fitZoom(bool widthOnly)
{
    const int before = m_zoom.value();
    m_zoom.fitZoom(widthOnly, fitGeometry());
    if (m_zoom.value() != before)
        zoomChangeReaction();
    m_zoomWidget->setRange(m_zoom.value(), m_zoom.maximum());
    keepDisplayInsideOrigin();
}

void ViewController::keepDisplayInsideOrigin()
{
    if (m_dispLeft < m_originLeft)
        m_dispLeft = m_originLeft;
    if (m_dispTop < m_originTop)
        m_dispTop = m_originTop;
    syncDisplay();
    drawRulers();
}

void ViewController::refreshView(const QString& operation, int percent)
{
    m_dispVisible = false;
    if (operation == QLatin1String("ZoomIn"))
        setZoomValue(m_zoom.value() + ZoomModel::Step);
    else if (operation == QLatin1String("ZoomOut"))
        setZoomValue(m_zoom.value() - ZoomModel::Step);
    if (percent != 0) {
        m_dispLeft = -m_hbar->value();
        m_dispTop = -m_vbar->value();
        m_dispW = m_zoom.displayWidthAt(percent);
        m_dispH = m_zoom.displayHeightAt(percent);
        if (m_vbar->value() == 0)
            m_dispTop = m_originTop;
    }
    updateStatusSize();
    arrangeWorkspace();
    m_dispVisible = hasPicture();
    syncDisplay();
}

void ViewController::applyZoom()
{
    m_zoom.applyZoom();
    emit zoomChanged(m_zoom.value());
    syncZoomButtons();
    drawRulers();
}

void ViewController::clearZoomButtons()
{
    m_zoom.clearZoomButtons();
    syncZoomButtons();
}

void ViewController::syncZoomButtons()
{
    const struct {
        const char* key;
        bool on;
    } states[] = {{"Zoom100", m_zoom.zoom100Pressed()}, {"FitWidth", m_zoom.fitWidthPressed()}, {"Fit", m_zoom.fitPressed()}};
    for (const auto& s : states) {
        if (s.on)
            m_cmd.press(QLatin1String(s.key));
        else
            m_cmd.release(QLatin1String(s.key));
        if (QAction* a = toolbarAction(QLatin1String(s.key)))
            a->setChecked(s.on);
    }
}

void ViewController::zoomIn()
{
    refreshView(QStringLiteral("ZoomIn"), 0);
    applyZoom();
    clearZoomButtons();
}

void ViewController::zoomOut()
{
    refreshView(QStringLiteral("ZoomOut"), 0);
    applyZoom();
    clearZoomButtons();
}

void ViewController::zoom100()
{
    if (m_zoom.value() != 100) {
        m_dispLeft = m_originLeft;
        m_dispTop = m_originTop;
        m_dispW = m_zoom.naturalWidth();
        m_dispH = m_zoom.naturalHeight();
        setZoomValue(100);
        keepDisplayInsideOrigin();
        applyZoom();
    }
    m_zoom.pressZoom100();
    syncZoomButtons();
}

void ViewController::zoomToWidth()
{
    fitZoom(true);
    applyZoom();
    m_zoom.pressFitWidth();
    syncZoomButtons();
}

void ViewController::zoomToWindow()
{
    fitZoom(false);
    applyZoom();
}

void ViewController::mouseWheel(int rotation)
{
    if (m_preview || (m_toolbar && m_toolbar->isHidden()) || !m_cmd.zoomControlsEnabled)
        return;
    setZoomValue(m_zoom.value() + (rotation <= 0 ? -ZoomModel::LargeChange : ZoomModel::LargeChange));
}

bool ViewController::handleZoomKey(QChar c)
{
    if (m_preview || (m_toolbar && m_toolbar->isHidden()))
        return false;
    if (c == QLatin1Char('+') && m_cmd.isEnabled(QStringLiteral("ZoomIn"))) {
        zoomIn();
        return true;
    }
    if (c == QLatin1Char('-') && m_cmd.isEnabled(QStringLiteral("ZoomOut"))) {
        zoomOut();
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ scrolling

void ViewController::horizontalScrolled(int value)
{
    if (m_originLeft > m_dispLeft || m_dispW > areaWidth() - vBarWidth()) {
        m_dispLeft = -value;
        syncDisplay();
        syncOverlays();
        drawRulers();
        m_hbar->setMinimum(static_cast<int>(std::lround(-m_originLeft)));
    }
}

void ViewController::verticalScrolled(int value)
{
    if (m_originTop > m_dispTop || m_dispH > areaHeight() - hBarHeight() - m_statusHeight) {
        m_dispTop = -value;
        syncDisplay();
        syncOverlays();
        m_vbar->setMinimum(static_cast<int>(std::lround(-m_originTop)));
        drawRulers();
    }
}

// ------------------------------------------------------------------ layout

void ViewController::arrangeWorkspace()
{
    QVector<double> widths;
    if (auto* tb = qobject_cast<QTabBar*>(m_tabs.data()))
        for (int i = 0; i < tb->count(); ++i)
            widths << tb->tabRect(i).width() * m_tpp;
    arrangeWorkspace(widths);
}

void ViewController::arrangeWorkspace(const QVector<double>& tabWidthsTwips)
{
    if (!m_area)
        return;
    WorkspaceLayout::Input in;
    in.width = areaWidth();
    in.height = areaHeight();
    in.toolbarHeight = m_toolbarHeight;
    in.statusHeight = m_statusHeight;
    in.vbarWidth = vBarWidth();
    in.hbarHeight = hBarHeight();
    in.originLeft = m_originLeft;
    in.originTop = m_originTop;
    in.displayLeft = m_dispLeft;
    in.displayTop = m_dispTop;
    in.displayWidth = m_dispW;
    in.displayHeight = m_dispH;
    in.tabWidths = tabWidthsTwips;
    const WorkspaceLayout::Output o = WorkspaceLayout::arrange(in);

    m_vbar->setGeometry(toPx(o.vbar));
    m_hbar->setGeometry(toPx(o.hbar));
    m_corner->setGeometry(toPx(o.corner));
    if (m_tabs) {
        if (o.tabStripVisible && m_cmd.scrollBarsVisible) {
            QRectF r = o.tabStrip;
            r.setHeight(in.height - r.top());
            m_tabs->setGeometry(toPx(r));
            m_tabs->show();
            m_tabs->raise();
        } else {
            m_tabs->hide();
        }
    }

    auto range = [](QScrollBar* bar, const WorkspaceLayout::ScrollRange& r, double origin) {
        if (r.enabled) {
            bar->setRange(static_cast<int>(std::lround(-origin)), r.maximum);
            bar->setSingleStep(std::max(1, r.smallChange));
            bar->setPageStep(std::max(1, r.largeChange));
        }
        bar->setEnabled(r.enabled);
    };
    range(m_hbar, o.horizontal, m_originLeft);
    range(m_vbar, o.vertical, m_originTop);

    // Centre a display smaller than the area (after the ranges, whose
    // reactions may have moved it).
    if (in.height - m_originTop > m_dispH)
        m_dispTop = o.displayTop;
    if (in.width - m_originLeft > m_dispW)
        m_dispLeft = o.displayLeft;
    syncDisplay();
    syncOverlays();
}

// ------------------------------------------------------------------ rulers

void ViewController::drawRulers()
{
    if (!m_rulers) {
        m_originLeft = 0;
        m_originTop = m_toolbarHeight;
        return;
    }
    const double top = m_toolbarHeight;
    const QRect hBand = toPx(QRectF(-30, top, areaWidth() + 30, BandTwips));
    const QRect vBand = toPx(QRectF(0, top, BandTwips, areaHeight() - top));
    m_rulerH->setGeometry(hBand);
    m_rulerV->setGeometry(vBand);
    const double ppt = 1.0 / m_tpp;
    if (hasPicture()) {
        m_rulerH->setTicks(RulerModel::compute(m_dispW, m_scale.physicalWidth()), m_dispLeft * ppt - hBand.left(),
                          m_dispW * ppt, ppt);
        m_rulerV->setTicks(RulerModel::compute(m_dispH, m_scale.physicalHeight()), m_dispTop * ppt - vBand.top(),
                          m_dispH * ppt, ppt);
    } else {
        m_rulerH->setTicks({}, 0, 0, ppt);
        m_rulerV->setTicks({}, 0, 0, ppt);
    }
    m_unitBox->setText(Units::symbol(m_scale.unit()));
    m_unitBox->setGeometry(toPx(QRectF(0, top, BandTwips, BandTwips)));
    m_rulerH->show();
    m_rulerV->show();
    m_unitBox->show();
    m_rulerH->raise();
    m_rulerV->raise();
    m_unitBox->raise();
    m_hbar->raise();
    m_vbar->raise();
    m_corner->raise();
    if (m_tabs)
        m_tabs->raise();
    m_originLeft = BandTwips;
    m_originTop = m_toolbarHeight + BandTwips;
}

void ViewController::setShowRulers(bool on)
{
    m_rulers = on;
    if (!on) {
        m_rulerH->hide();
        m_rulerV->hide();
        m_unitBox->hide();
    } else {
        drawRulers();
    }
    Settings::writeBool(kSettings, QStringLiteral("Rulers"), on);
}

// ------------------------------------------------------------------ scale

QString ViewController::scaleText() const { return m_scale.text(); }

void ViewController::setScaleText(const QString& text)
{
    m_scale.setText(text);
    if (m_scaleBox->text() != m_scale.text())
        m_scaleBox->setText(m_scale.text());
}

void ViewController::afterScaleBoxChanged()
{
    // Only a changed number is applied: keys that move the cursor, zoom or
    // change the focus leave the physical size alone.
    const double before = ViewMath::leadingNumber(m_scale.text());
    const QString typed = m_scaleBox->text();
    m_scale.setText(typed);
    if (m_scale.text() != typed)
        m_scaleBox->setText(m_scale.text());
    if (ViewMath::leadingNumber(m_scale.text()) != before)
        setScale();
}

bool ViewController::applyScale(bool horizontal)
{
    const bool applied = m_scale.setScale(scaleFrame(), horizontal);
    if (applied)
        emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), m_scale.unit());
    finishScale();
    return applied;
}

void ViewController::finishScale()
{
    m_scaleLabel->setText(m_scale.caption());
    emit unitChanged(m_scale.unit());
    Settings::write(kSettings, QStringLiteral("UnitOfMeasure"), Units::symbol(m_scale.unit()));
    refreshView(QString(), 0);
    drawRulers();
}

void ViewController::setScale()
{
    applyScale(false);
}

void ViewController::measureScaleLine()
{
    m_scale.measureScaleLine(scaleFrame());
    if (m_scaleBox->text() != m_scale.text())
        m_scaleBox->setText(m_scale.text());
}

void ViewController::fullWidthScale(float width)
{
    if (m_scale.fullWidthScale(width, scaleFrame()))
        emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), m_scale.unit());
    m_scaleBox->setText(m_scale.text());
    finishScale();
}

void ViewController::fullWidthMeasurement()
{
    m_scale.fullWidthMeasurement(scaleFrame());
    m_scaleBox->setText(m_scale.text());
}

void ViewController::toggleUnit()
{
    const float w = m_scale.physicalWidth(), h = m_scale.physicalHeight();
    m_scale.toggleUnit();
    m_scaleBox->setText(m_scale.text());
    if (w != m_scale.physicalWidth() || h != m_scale.physicalHeight())
        emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), m_scale.unit());
    finishScale();
}

void ViewController::setUnitFromMenu(Unit unit)
{
    m_scale.setUnit(unit);
    applyScale(false);
}

void ViewController::setPhysicalSize(float width, float height)
{
    m_scale.setPhysicalSize(width, height);
}

void ViewController::setUnit(Unit unit)
{
    m_scale.setUnit(unit);
    m_scaleLabel->setText(m_scale.caption());
}

void ViewController::setLockScaling(bool on)
{
    m_lock = on;
    Settings::writeBool(kSettings, QStringLiteral("Lock"), on);
}

ViewController::OpenSnapshot ViewController::takeOpenSnapshot()
{
    OpenSnapshot s;
    s.zoom = m_zoom.value();
    if (hasPicture()) {
        fullWidthMeasurement();
        s.width = m_scale.text();
        s.widthValue = m_scale.physicalWidth();
        s.valid = true;
    }
    return s;
}

void ViewController::finishOpen(const OpenSnapshot& s)
{
    if (m_lock && s.valid) {
        setZoomValue(s.zoom);
        // The previous picture's width itself, not its three-decimal text.
        fullWidthScale(s.widthValue > 0 ? s.widthValue : float(ViewMath::leadingNumber(s.width)));
        return;
    }
    m_scaleLabel->setText(m_scale.caption());
    m_scale.layFullWidth(scaleFrame());
    if (!applyScale(true) && hasPicture()) {
        // Nothing measured before (the box holds 0): the picture keeps its
        // size at screen resolution, given in the unit it is shown in.
        const Unit unit = m_scale.unit();
        if (m_scale.setPhysicalSize(Units::fromInches(m_scale.physicalWidth(), unit),
                                   Units::fromInches(m_scale.physicalHeight(), unit)))
            emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), unit);
        finishScale();
    }
    // The box shows the width the way a measurement shows it.
    fullWidthMeasurement();
}

// ------------------------------------------------------------------ tools

void ViewController::setTool(Tool t)
{
    m_tool = t;
    const QString key = t == Tool::Hand ? QStringLiteral("Hand") : t == Tool::Scale ? QStringLiteral("Scale")
                                                                                      : QStringLiteral("Crop");
    m_cmd.press(key);
    if (QAction* a = toolbarAction(key))
        a->setChecked(true);
    m_display->setCursor(t == Tool::Hand ? Qt::OpenHandCursor : Qt::CrossCursor);
    if (t != Tool::Hand && m_crosshairs)
        showCrosshairLines(true);
    syncOverlays();
}

void ViewController::showCrosshairLines(bool on)
{
    m_crossShown = on;
    syncOverlays();
}

void ViewController::setShowCrosshairs(bool on)
{
    m_crosshairs = on;
    showCrosshairLines(on && m_tool != Tool::Hand);
    Settings::writeBool(kSettings, QStringLiteral("Crosshairs"), on);
}

void ViewController::selectAll()
{
    m_crop = PointerTools::selectAll(toolDisplay());
    m_cmd.setEnabled(QStringLiteral("&Copy"), true);
    syncOverlays();
    emit cropRectChanged(cropRect());
    emit commandStateChanged();
}

QPointF ViewController::pictureToArea(double x, double y) const
{
    if (m_pixelW <= 0 || m_pixelH <= 0)
        return QPointF(m_dispLeft, m_dispTop);
    return QPointF(m_dispLeft + x * m_dispW / m_pixelW, m_dispTop + y * m_dispH / m_pixelH);
}

QLineF ViewController::scaleLine() const
{
    const ScaleModel::Line l = m_scale.scaleLine();
    return QLineF(pictureToArea(l.x1, l.y1), pictureToArea(l.x2, l.y2));
}

QRectF ViewController::cropRect() const
{
    return QRectF(m_crop.left, m_crop.top, m_crop.width, m_crop.height);
}

QRect ViewController::cropPixels() const
{
    if (!(m_dispW > 0) || !(m_dispH > 0))
        return QRect();
    const double sx = m_pixelW / m_dispW, sy = m_pixelH / m_dispH;
    const QRect r(static_cast<int>(std::lround((m_crop.left - m_dispLeft) * sx)),
                  static_cast<int>(std::lround((m_crop.top - m_dispTop) * sy)),
                  static_cast<int>(std::lround(m_crop.width * sx)), static_cast<int>(std::lround(m_crop.height * sy)));
    return r.intersected(QRect(0, 0, m_pixelW, m_pixelH));
}

void ViewController::hideScaleLineAndCrop()
{
    m_lineShown = false;
    m_crop.shown = false;
    syncOverlays();
}

void ViewController::disableCropCommands()
{
    for (const QString& m : kCropCommands)
        m_cmd.setEnabled(m, false);
    m_cmd.setEnabled(QStringLiteral("Copy"), false);
    if (QAction* a = toolbarAction(QStringLiteral("Copy")))
        a->setEnabled(false);
    emit commandStateChanged();
}

// ------------------------------------------------------------------ mouse

void ViewController::onPress(QMouseEvent* e)
{
    const QPointF tw = e->position() * m_tpp;
    m_pressInside = hasPicture() && m_dispVisible && displayRectTwips().contains(tw);
    if (!m_pressInside)
        return;
    const double x = tw.x() - m_dispLeft, y = tw.y() - m_dispTop;
    if (e->button() == Qt::LeftButton) {
        m_leftDown = true;
        if (m_tool == Tool::Scale) {
            const PointerTools::PicturePoint p = PointerTools::toPicture(x, y, toolDisplay(), m_pixelW, m_pixelH, m_tpp);
            m_scale.setScaleLine({p.x, p.y, p.x, p.y});
            m_lineShown = true;
            emit scaleLineChanged(scaleLine());
        } else if (m_tool == Tool::Hand) {
            const QPointF g = e->globalPosition() * m_tpp;
            m_anchor = PointerTools::handStart(g.x(), g.y(), toolDisplay());
            m_display->setCursor(Qt::ClosedHandCursor);
        } else {
            m_crop = PointerTools::cropStart(x, y, toolDisplay());
            for (const QString& m : kCropCommands)
                m_cmd.setEnabled(m, true);
            emit cropRectChanged(cropRect());
            emit commandStateChanged();
        }
        syncOverlays();
    } else if (e->button() == Qt::MiddleButton) {
        zoomToWindow();
    } else if (e->button() == Qt::RightButton) {
        emit editMenuRequested(e->globalPosition().toPoint());
    }
}

void ViewController::onMove(QMouseEvent* e)
{
    if (!windowIsForeground())
        return;
    const QPointF tw = e->position() * m_tpp;
    const bool dragging = m_leftDown && (e->buttons() & Qt::LeftButton);
    if (!dragging && !(hasPicture() && m_dispVisible && displayRectTwips().contains(tw))) {
        // Over the background: no crosshairs.
        if (m_crossShown)
            showCrosshairLines(false);
        return;
    }
    const double x = tw.x() - m_dispLeft, y = tw.y() - m_dispTop;
    const bool measuring = m_tool == Tool::Crop || m_tool == Tool::Scale;
    if (measuring)
        m_crossAt = tw;
    m_crossShown = m_crosshairs && !m_preview && measuring;

    if (dragging) {
        if (m_tool == Tool::Scale) {
            const ScaleModel::Line l = m_scale.scaleLine();
            const QPointF start = pictureToArea(l.x1, l.y1);
            const PointerTools::ScaleDragResult r = PointerTools::scaleDrag(x, y, toolDisplay(), start.x(), start.y());
            const PointerTools::PicturePoint end =
                PointerTools::toPicture(r.x2 - m_dispLeft, r.y2 - m_dispTop, toolDisplay(), m_pixelW, m_pixelH, m_tpp);
            // The line keeps to its axis exactly.
            if (r.direction == QLatin1Char('V'))
                m_scale.setScaleLine({l.x1, l.y1, l.x1, end.y});
            else
                m_scale.setScaleLine({l.x1, l.y1, end.x, l.y1});
            m_scale.setDirection(r.direction);
            measureScaleLine();
            emit scaleLineChanged(scaleLine());
        } else if (m_tool == Tool::Hand) {
            const QPointF g = e->globalPosition() * m_tpp;
            int hv = m_hbar->value(), vv = m_vbar->value();
            PointerTools::handDrag(m_anchor, g.x(), g.y(), {m_hbar->minimum(), m_hbar->maximum()},
                                   {m_vbar->minimum(), m_vbar->maximum()}, &hv, &vv);
            m_vbar->setValue(vv);
            m_hbar->setValue(hv);
        } else {
            PointerTools::cropDrag(m_crop, x, y, toolDisplay());
            emit cropRectChanged(cropRect());
        }
    }
    if (m_scaleBox->isEnabled() && m_scaleBox->isVisible())
        m_scaleBox->setFocus();
    syncOverlays();
}

void ViewController::onRelease(QMouseEvent* e)
{
    if (!m_pressInside)
        return;
    m_pressInside = false;
    const bool left = e->button() == Qt::LeftButton;
    if (left)
        m_leftDown = false;
    if (m_tool == Tool::Hand)
        m_display->setCursor(Qt::OpenHandCursor);
    if (m_tool == Tool::Crop && left) {
        m_cmd.setEnabled(QStringLiteral("Copy"), true);
        if (QAction* a = toolbarAction(QStringLiteral("Copy")))
            a->setEnabled(true);
        emit commandStateChanged();
    }
    m_dispVisible = hasPicture();
    syncDisplay();
    measureScaleLine();
    m_scaleBox->setSelection(0, m_scaleBox->text().size());
    if (QAction* a = toolbarAction(QStringLiteral("Scale")))
        a->setIcon(iconFor(m_scale.direction() == QLatin1Char('H') ? QStringLiteral("Scale") : QStringLiteral("RulerV")));
}

void ViewController::onWheel(QWheelEvent* e)
{
    mouseWheel(e->angleDelta().y());
}

// ------------------------------------------------------------------ commands

void ViewController::dispatchToolbar(const QString& key)
{
    hideScaleLineAndCrop();
    for (const QString& m : kCropCommands)
        m_cmd.setEnabled(m, false);
    const bool measuringNow = key == QLatin1String("Scale") || key == QLatin1String("Crop") ||
                              (key != QLatin1String("Hand") && m_tool != Tool::Hand);
    if (!measuringNow)
        showCrosshairLines(false);
    m_cmd.setEnabled(QStringLiteral("Copy"), false);
    if (QAction* a = toolbarAction(QStringLiteral("Copy")))
        a->setEnabled(false);

    if (key == QLatin1String("Hand"))
        setTool(Tool::Hand);
    else if (key == QLatin1String("Scale"))
        setTool(Tool::Scale);
    else if (key == QLatin1String("Crop"))
        setTool(Tool::Crop);
    else if (key == QLatin1String("Zoom100"))
        zoom100();
    else if (key == QLatin1String("FitWidth"))
        zoomToWidth();
    else if (key == QLatin1String("Fit"))
        zoomToWindow();
    else if (key == QLatin1String("ZoomIn"))
        zoomIn();
    else if (key == QLatin1String("ZoomOut"))
        zoomOut();
    else if (CommandTable::find(key))
        emit commandTriggered(key);

    syncZoomButtons();
    if (m_scaleBox->isEnabled() && m_scaleBox->isVisible())
        m_scaleBox->setFocus();
    emit commandStateChanged();
}

void ViewController::syncCommands()
{
    for (const CommandTable::Entry& e : CommandTable::toolbar()) {
        if (e.availability == CommandTable::Availability::None)
            continue;
        if (QAction* a = toolbarAction(QLatin1String(e.key))) {
            a->setEnabled(m_cmd.isEnabled(QLatin1String(e.key)));
            if (a->isCheckable())
                a->setChecked(m_cmd.isPressed(QLatin1String(e.key)));
        }
    }
    m_zoomWidget->setEnabled(m_cmd.zoomControlsEnabled);
    m_zoomWidget->setThumbVisible(m_cmd.thumbVisible);
    m_scaleLabel->setEnabled(m_cmd.scaleBoxEnabled);
    m_scaleBox->setEnabled(m_cmd.scaleBoxEnabled);
    m_hbar->setVisible(m_cmd.scrollBarsVisible);
    m_vbar->setVisible(m_cmd.scrollBarsVisible);
    m_corner->setVisible(m_cmd.scrollBarsVisible);
    if (!m_cmd.scrollBarsVisible && m_tabs)
        m_tabs->hide();
    if (QAction* a = toolbarAction(QStringLiteral("Print")))
        a->setToolTip(m_cmd.scrollBarsVisible && !m_printerName.isEmpty() ? CommandTable::printToolTip(m_printerName)
                                                                          : QStringLiteral("Print"));
}

void ViewController::enableDocumentCommands()
{
    m_cmd.enableDocumentCommands();
    syncCommands();
    emit commandStateChanged();
}

void ViewController::disableDocumentCommands()
{
    m_cmd.disableDocumentCommands();
    m_crossShown = false;
    syncCommands();
    syncOverlays();
    emit commandStateChanged();
}

void ViewController::setPrinterName(const QString& name)
{
    m_printerName = name;
    syncCommands();
}

QString ViewController::statusText() const
{
    return m_status->text();
}

void ViewController::updateStatusSize()
{
    const QString t = StatusText::format(hasPicture(), m_pixelW, m_pixelH, m_scale.physicalWidth(),
                                         m_scale.physicalHeight(), m_scale.unit());
    m_status->setText(t);
    emit statusTextChanged(t);
}

// ------------------------------------------------------------------ events

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toolbar && event->type() == QEvent::Resize) {
        fitToolbarToWidth();
    } else if (watched == m_area && event->type() == QEvent::Resize) {
        m_display->setGeometry(m_area->rect());
        clearZoomButtons();
        if (m_area->isVisible() && areaWidth() > 3500 && areaHeight() > 3500 && !m_preview)
            arrangeWorkspace();
        // Also before the window is first shown: the bands span the area.
        if (m_rulers && !m_preview)
            drawRulers();
        if (m_crossShown)
            syncOverlays();
    } else if (event->type() == QEvent::Wheel && m_area) {
        // The wheel zooms wherever it turns over the picture area, the
        // scroll bars and rulers included; one step per message.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == m_area || m_area->isAncestorOf(w))) {
            mouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && m_area) {
        // The window sees "+" and "-" first; the key still reaches the
        // focused control. Only the first receiver counts, not the parents
        // the key propagates to.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == m_area->window() && w == (QApplication::focusWidget() ? QApplication::focusWidget() : w->window())) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1)
                handleZoomKey(text[0]);
        }
    }
    return QObject::eventFilter(watched, event);
}
