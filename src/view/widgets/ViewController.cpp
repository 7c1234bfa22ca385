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
static void InitViewResources()
{
    Q_INIT_RESOURCE(view);
}

namespace {
const QString kSettings = QStringLiteral("Settings");
const QStringList kCropCommands = {QStringLiteral("&Copy"), QStringLiteral("Cr&op"),
                                   QStringLiteral("Crop and Fit to Page")};
constexpr double BandTwips = RulerWidget::BandTwips;
} // namespace

ViewController::ViewController(QWidget* pictureArea, QObject* parent) : QObject(parent), area_(pictureArea)
{
    InitViewResources();
    tpp_ = Units::ScreenTwipsPerPixelX();

    display_ = new DisplayWidget(area_);
    display_->setGeometry(area_->rect());
    display_->onPress = [this](QMouseEvent* e) { OnPress(e); };
    display_->onMove = [this](QMouseEvent* e) { OnMove(e); };
    display_->onRelease = [this](QMouseEvent* e) { OnRelease(e); };
    display_->onWheel = [this](QWheelEvent* e) { OnWheel(e); };
    display_->onLeave = [this] {
        if (crossShown_)
            ShowCrosshairLines(false);
    };
    display_->setCursor(Qt::OpenHandCursor);

    rulerH_ = new RulerWidget(Qt::Horizontal, area_);
    rulerV_ = new RulerWidget(Qt::Vertical, area_);
    unitBox_ = new ClickLabel(area_);
    unitBox_->setObjectName(QStringLiteral("txtlblScale2"));
    unitBox_->setAlignment(Qt::AlignCenter);
    unitBox_->setAutoFillBackground(true);
    unitBox_->setCursor(Qt::ArrowCursor);
    unitBox_->setToolTip(QStringLiteral("Click to change the unit"));

    hbar_ = new QScrollBar(Qt::Horizontal, area_);
    hbar_->setObjectName(QStringLiteral("fscrHoriz"));
    vbar_ = new QScrollBar(Qt::Vertical, area_);
    vbar_->setObjectName(QStringLiteral("fscrVert"));
    corner_ = new QWidget(area_);
    corner_->setObjectName(QStringLiteral("picCorner"));
    corner_->setAutoFillBackground(true);
    connect(hbar_, &QScrollBar::valueChanged, this, &ViewController::HorizontalScrolled);
    connect(vbar_, &QScrollBar::valueChanged, this, &ViewController::VerticalScrolled);

    // The scale group: the label with the box lying between its word and
    // its unit.
    scaleGroup_ = new QWidget;
    scaleGroup_->setObjectName(QStringLiteral("picScaleTB"));
    scaleLabel_ = new ScaleCaption(scaleGroup_);
    scaleLabel_->setObjectName(QStringLiteral("txtlblScale"));
    scaleLabel_->setTextFormat(Qt::PlainText);
    scaleBox_ = new ScaleBox(scaleGroup_);
    {
        const QFontMetrics fm(scaleLabel_->font());
        const int h = std::max(fm.height() + 8, 22);
        const int boxLeft = std::max(ToPx(480), fm.horizontalAdvance(QStringLiteral("Scale: ")));
        const int boxW = scaleBox_->WidthForText(QStringLiteral("00000.000"));
        const int groupW = boxLeft + boxW + fm.horizontalAdvance(QStringLiteral(" mm")) + 4;
        scaleGroup_->setFixedSize(groupW, h);
        scaleLabel_->setGeometry(0, 0, groupW, h);
        scaleBox_->setGeometry(boxLeft, 1, boxW, h - 2);
    }
    connect(scaleBox_, &QLineEdit::textEdited, this, [this](const QString&) { AfterScaleBoxChanged(); });
    connect(scaleLabel_, &ClickLabel::clicked, this, [this] {
        if (cmd_.scaleBoxEnabled)
            ToggleUnit();
    });
    connect(unitBox_, &ClickLabel::clicked, this, [this] {
        if (cmd_.scaleBoxEnabled)
            ToggleUnit();
        if (scaleBox_->isEnabled())
            scaleBox_->setFocus();
    });

    zoomWidget_ = new ZoomWidget(nullptr, &closeClicked_);
    connect(zoomWidget_, &ZoomWidget::minusClicked, this, [this] { DispatchToolbar(QStringLiteral("ZoomOut")); });
    connect(zoomWidget_, &ZoomWidget::plusClicked, this, [this] { DispatchToolbar(QStringLiteral("ZoomIn")); });
    connect(zoomWidget_, &ZoomWidget::trackPressed, this, [this](double x, double left, double w) {
        if (zoom_.TrackPress(x, left, w))
            ZoomChangeReaction();
    });
    connect(zoomWidget_, &ZoomWidget::trackDragged, this, [this](double x, double w) {
        if (zoom_.TrackDrag(x, w))
            ZoomChangeReaction();
    });
    connect(zoomWidget_, &ZoomWidget::leftWidget, this, [this] { closeClicked_ = false; });

    close_ = new CloseButton(nullptr, &closeClicked_);
    connect(close_, &CloseButton::clicked, this, &ViewController::closeRequested);
    status_ = new ::StatusStrip(nullptr);

    scale_.SetUnit(Settings::Read(kSettings, QStringLiteral("UnitOfMeasure"), QStringLiteral("in")));
    lock_ = Settings::ReadBool(kSettings, QStringLiteral("Lock"), false);
    crosshairs_ = Settings::ReadBool(kSettings, QStringLiteral("Crosshairs"), false);
    rulers_ = Settings::ReadBool(kSettings, QStringLiteral("Rulers"), true);
    scaleLabel_->setText(scale_.Caption());

    area_->installEventFilter(this);
    qApp->installEventFilter(this);
    ShowNoDocument();
    // The start-up scale on the empty picture: caption, rulers and origin.
    DrawRulers();
}

ViewController::~ViewController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // Widgets the host never took over are still ours.
    for (QWidget* w : {static_cast<QWidget*>(zoomWidget_.data()), static_cast<QWidget*>(close_.data()),
                       static_cast<QWidget*>(status_.data()), scaleGroup_.data()})
        if (w && !w->parent())
            delete w;
}

// ------------------------------------------------------------------ helpers

int ViewController::ToPx(double twips) const
{
    return static_cast<int>(std::lround(twips / tpp_));
}

QRect ViewController::ToPx(const QRectF& r) const
{
    const int l = ToPx(r.left()), t = ToPx(r.top());
    return QRect(l, t, ToPx(r.right()) - l, ToPx(r.bottom()) - t);
}

double ViewController::AreaWidth() const { return area_ ? area_->width() * tpp_ : 0; }
double ViewController::AreaHeight() const { return area_ ? area_->height() * tpp_ : 0; }

double ViewController::VBarWidth() const
{
    return vbar_->sizeHint().width() * tpp_;
}

double ViewController::HBarHeight() const
{
    // The tab strip shares the bar's row: the row is as tall as the tabs.
    int h = hbar_->sizeHint().height();
    if (tabs_)
        h = std::max(h, tabs_->sizeHint().height());
    return h * tpp_;
}

ScaleModel::Frame ViewController::ScaleFrame() const
{
    return ScaleModel::Frame{double(pixelW_), double(pixelH_), Units::ScreenTwipsPerPixelY() / tpp_};
}

PointerTools::Display ViewController::ToolDisplay() const
{
    return PointerTools::Display{dispLeft_, dispTop_, dispW_, dispH_};
}

QRectF ViewController::DisplayRectTwips() const
{
    return QRectF(dispLeft_, dispTop_, dispW_, dispH_);
}

ZoomModel::FitGeometry ViewController::FitGeometry() const
{
    ZoomModel::FitGeometry g;
    g.innerWidth = AreaWidth();
    g.innerHeight = AreaHeight();
    const QWidget* win = area_ ? area_->window() : nullptr;
    g.outerHeight = win ? win->frameGeometry().height() * tpp_ : AreaHeight();
    g.vbarWidth = VBarWidth();
    g.hbarHeight = HBarHeight();
    g.originTop = originTop_;
    return g;
}

void ViewController::SetCloseVisible(bool on)
{
    // A widget on a toolbar shows and hides through its action.
    if (closeAction_)
        closeAction_->setVisible(on);
    else
        close_->setVisible(on);
}

bool ViewController::WindowIsForeground() const
{
    return area_ && area_->window()->isActiveWindow();
}

void ViewController::SyncDisplay()
{
    display_->SetDisplayRect(QRectF(dispLeft_ / tpp_, dispTop_ / tpp_, dispW_ / tpp_, dispH_ / tpp_));
    display_->SetDisplayVisible(dispVisible_ && HasPicture());
}

void ViewController::SyncOverlays()
{
    const QLineF l = ScaleLine();
    display_->SetScaleLine(QLineF(l.x1() / tpp_, l.y1() / tpp_, l.x2() / tpp_, l.y2() / tpp_), lineShown_);
    display_->SetCropRect(QRectF(crop_.left / tpp_, crop_.top / tpp_, crop_.width / tpp_, crop_.height / tpp_),
                          crop_.shown);
    display_->SetCrosshairs(crossAt_ / tpp_, crossShown_, PointerTools::LookFor(tool_, scale_.Direction()));
}

QIcon ViewController::IconFor(const QString& key) const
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

QWidget* ViewController::StatusStrip() const { return status_.data(); }
QWidget* ViewController::CloseButtonWidget() const { return close_.data(); }

void ViewController::SetTabStrip(QWidget* tabs)
{
    tabs_ = tabs;
    if (tabs_ && tabs_->parentWidget() != area_)
        tabs_->setParent(area_);
    // Tabs keep their own widths; stretched tabs would feed back into the
    // strip's width.
    if (auto* tb = qobject_cast<QTabBar*>(tabs))
        tb->setExpanding(false);
}

QAction* ViewController::ToolbarAction(const QString& key) const
{
    if (!toolbar_ || key.isEmpty())
        return nullptr;
    for (QAction* a : toolbar_->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

QToolBar* ViewController::BuildToolbar(QWidget* parent)
{
    if (toolbar_)
        return toolbar_;
    toolbar_ = new QToolBar(parent);
    toolbar_->setObjectName(QStringLiteral("tbToolBar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(20, 20));
    groupA_ = new QActionGroup(toolbar_);
    groupA_->setExclusive(true);
    groupB_ = new QActionGroup(toolbar_);
    groupB_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    for (const CommandTable::Entry& e : CommandTable::Toolbar()) {
        const QString key = QLatin1String(e.key);
        switch (e.kind) {
        case CommandTable::Kind::Separator:
            toolbar_->addSeparator();
            break;
        case CommandTable::Kind::Blank:
            if (e.number == 20)
                scaleAction_ = toolbar_->addWidget(scaleGroup_);
            else if (e.number == 30)
                zoomAction_ = toolbar_->addWidget(zoomWidget_);
            break;
        default: {
            QAction* a = toolbar_->addAction(IconFor(key), QLatin1String(e.toolTip));
            a->setObjectName(key);
            a->setData(key);
            a->setToolTip(QLatin1String(e.toolTip));
            if (e.kind == CommandTable::Kind::GroupA || e.kind == CommandTable::Kind::GroupB) {
                a->setCheckable(true);
                (e.kind == CommandTable::Kind::GroupA ? groupA_ : groupB_)->addAction(a);
            }
            connect(a, &QAction::triggered, this, [this, key] { DispatchToolbar(key); });
            break;
        }
        }
    }
    auto* spacer = new QWidget(toolbar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    const bool closeShown = HasPicture();
    close_->setVisible(true); // from now on its action shows and hides it
    closeAction_ = toolbar_->addWidget(close_);
    closeAction_->setVisible(closeShown);
    toolbar_->installEventFilter(this);
    SyncCommands();
    SyncZoomButtons();
    return toolbar_;
}

int ViewController::ToolbarWidthThrough(const QAction* last, const QSet<QAction*>& without) const
{
    const QMargins m = toolbar_->contentsMargins();
    const int spacing = toolbar_->layout() ? toolbar_->layout()->spacing() : 0;
    int w = m.left() + m.right() + toolbar_->style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, toolbar_);
    if (toolbar_->layout())
        w += toolbar_->layout()->contentsMargins().left() + toolbar_->layout()->contentsMargins().right();
    for (QAction* a : toolbar_->actions()) {
        if (a->isVisible() && !without.contains(a))
            if (QWidget* item = toolbar_->widgetForAction(a))
                w += std::max(item->sizeHint().width(), item->minimumWidth()) + spacing;
        if (a == last)
            break;
    }
    return w;
}

void ViewController::FitToolbarToWidth()
{
    if (!toolbar_ || !scaleAction_)
        return;
    for (QAction* a : narrowHidden_)
        if (a)
            a->setVisible(true);
    narrowHidden_.clear();
    // The toolbar's overflow takes the items from its right end. So that the
    // scale box, and where there is room the zoom slider with its
    // percentage, stay in view, buttons whose commands the menus also offer
    // step aside first. The tools, found only here, always stay.
    auto actions = [this](std::initializer_list<const char*> keys) {
        QList<QAction*> list;
        for (const char* k : keys)
            if (QAction* a = ToolbarAction(QLatin1String(k)); a && a->isVisible())
                list.append(a);
        return list;
    };
    const int room = toolbar_->width();
    auto dropsFor = [&](const QAction* target, const QList<QAction*>& order, QSet<QAction*>* drops) {
        for (QAction* a : order) {
            if (ToolbarWidthThrough(target, *drops) <= room)
                return true;
            drops->insert(a);
        }
        return ToolbarWidthThrough(target, *drops) <= room;
    };
    QSet<QAction*> drops;
    const bool zoomShown = zoomAction_ && zoomAction_->isVisible();
    if (!zoomShown || !dropsFor(zoomAction_, actions({"InsertPDF", "Airfoil", "Notes", "Rescale", "Scan", "PrintCrop",
                                                      "Paste", "Copy", "Zoom100", "FitWidth", "Fit"}),
                                &drops)) {
        drops.clear();
        dropsFor(scaleAction_, actions({"Airfoil", "Notes", "Rescale", "Scan", "PrintCrop", "Paste", "Copy", "Save",
                                        "PrintPreview", "Print"}),
                 &drops);
    }
    for (QAction* a : drops) {
        a->setVisible(false);
        narrowHidden_.append(a);
    }
    // A separator with nothing left in its group goes too.
    bool anyBefore = false;
    for (QAction* a : toolbar_->actions()) {
        if (a == scaleAction_)
            break;
        if (a->isSeparator()) {
            if (!anyBefore && a->isVisible()) {
                a->setVisible(false);
                narrowHidden_.append(a);
            }
            anyBefore = false;
        } else if (a->isVisible()) {
            anyBefore = true;
        }
    }
}

void ViewController::StyleToolbars(QMenuBar* menuBar)
{
    if (toolbar_) {
        toolbar_->setStyleSheet(QStringLiteral(
            "QToolBar#tbToolBar { border: none; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
            "stop:0 #e3effd, stop:0.5 #c4daf7, stop:1 #a9c6ef); }"));
        for (const char* k : {"ZoomIn", "ZoomOut"})
            if (QAction* a = ToolbarAction(QLatin1String(k)))
                a->setVisible(false);
    }
    if (zoomAction_)
        zoomAction_->setVisible(true);
    else
        zoomWidget_->setVisible(true);
    status_->setVisible(true);
    rulerH_->SetColours(QColor(140, 170, 210), QColor(146, 180, 224));
    rulerV_->SetColours(QColor(140, 170, 210), QColor(146, 180, 224));
    QPalette pal = unitBox_->palette();
    pal.setColor(QPalette::Window, QColor(140, 170, 210));
    unitBox_->setPalette(pal);
    if (menuBar)
        menuBar->setStyleSheet(QStringLiteral("QMenuBar { background-color: rgb(160, 191, 245); }"));
}

// ------------------------------------------------------------------ picture

void ViewController::SetPicture(const QImage& picture)
{
    if (picture.isNull())
        return;
    dispVisible_ = false;
    display_->Renderer().SetPicture(picture);
    pixelW_ = picture.width();
    pixelH_ = picture.height();
    zoom_.SetNaturalSize(pixelW_ * tpp_, pixelH_ * Units::ScreenTwipsPerPixelY());
    dispW_ = zoom_.DisplayWidth();
    dispH_ = zoom_.DisplayHeight();
    scale_.ResetToInches(pixelW_, pixelH_, tpp_, Units::ScreenTwipsPerPixelY());
    display_->SetDocumentBackground(true);
    SetCloseVisible(true);
    dispVisible_ = true;
    SyncDisplay();
    EnableDocumentCommands();
}

void ViewController::ShowNoDocument()
{
    display_->Renderer().Clear();
    pixelW_ = pixelH_ = 0;
    dispW_ = dispH_ = 0;
    dispVisible_ = false;
    // Nothing left to measure: no value in the box, no ticks on the rulers.
    scale_.SetText(QStringLiteral("0"));
    scaleBox_->clear();
    if (rulers_)
        DrawRulers();
    lineShown_ = false;
    crop_.shown = false;
    SetCloseVisible(false);
    display_->SetDocumentBackground(false);
    SyncDisplay();
    SyncOverlays();
    DisableDocumentCommands();
}

const QImage& ViewController::Picture() const { return display_->Renderer().Picture(); }
bool ViewController::HasPicture() const { return !display_->Renderer().IsNull(); }

// ------------------------------------------------------------------ zoom

void ViewController::SetZoomRange()
{
    zoom_.SetZoomRange(FitGeometry());
    zoomWidget_->SetRange(zoom_.Value(), zoom_.Maximum());
}

void ViewController::SetZoomValue(int value)
{
    if (zoom_.SetValue(value))
        ZoomChangeReaction();
    else
        zoomWidget_->SetRange(zoom_.Value(), zoom_.Maximum());
}

void ViewController::ZoomChangeReaction()
{
    zoomWidget_->SetRange(zoom_.Value(), zoom_.Maximum());
    HideScaleLineAndCrop();
    DisableCropCommands();
    RefreshView(QString(), zoom_.Value());
    ApplyZoom();
}

void ViewController::FitZoom(bool widthOnly)
{
    const int before = zoom_.Value();
    zoom_.FitZoom(widthOnly, FitGeometry());
    if (zoom_.Value() != before)
        ZoomChangeReaction();
    zoomWidget_->SetRange(zoom_.Value(), zoom_.Maximum());
    KeepDisplayInsideOrigin();
}

void ViewController::KeepDisplayInsideOrigin()
{
    if (dispLeft_ < originLeft_)
        dispLeft_ = originLeft_;
    if (dispTop_ < originTop_)
        dispTop_ = originTop_;
    SyncDisplay();
    DrawRulers();
}

void ViewController::RefreshView(const QString& operation, int percent)
{
    dispVisible_ = false;
    if (operation == QLatin1String("ZoomIn"))
        SetZoomValue(zoom_.Value() + ZoomModel::Step);
    else if (operation == QLatin1String("ZoomOut"))
        SetZoomValue(zoom_.Value() - ZoomModel::Step);
    if (percent != 0) {
        dispLeft_ = -hbar_->value();
        dispTop_ = -vbar_->value();
        dispW_ = zoom_.DisplayWidthAt(percent);
        dispH_ = zoom_.DisplayHeightAt(percent);
        if (vbar_->value() == 0)
            dispTop_ = originTop_;
    }
    UpdateStatusSize();
    ArrangeWorkspace();
    dispVisible_ = HasPicture();
    SyncDisplay();
}

void ViewController::ApplyZoom()
{
    zoom_.ApplyZoom();
    emit zoomChanged(zoom_.Value());
    SyncZoomButtons();
    DrawRulers();
}

void ViewController::ClearZoomButtons()
{
    zoom_.ClearZoomButtons();
    SyncZoomButtons();
}

void ViewController::SyncZoomButtons()
{
    const struct {
        const char* key;
        bool on;
    } states[] = {{"Zoom100", zoom_.Zoom100Pressed()}, {"FitWidth", zoom_.FitWidthPressed()}, {"Fit", zoom_.FitPressed()}};
    for (const auto& s : states) {
        if (s.on)
            cmd_.Press(QLatin1String(s.key));
        else
            cmd_.Release(QLatin1String(s.key));
        if (QAction* a = ToolbarAction(QLatin1String(s.key)))
            a->setChecked(s.on);
    }
}

void ViewController::ZoomIn()
{
    RefreshView(QStringLiteral("ZoomIn"), 0);
    ApplyZoom();
    ClearZoomButtons();
}

void ViewController::ZoomOut()
{
    RefreshView(QStringLiteral("ZoomOut"), 0);
    ApplyZoom();
    ClearZoomButtons();
}

void ViewController::Zoom100()
{
    if (zoom_.Value() != 100) {
        dispLeft_ = originLeft_;
        dispTop_ = originTop_;
        dispW_ = zoom_.NaturalWidth();
        dispH_ = zoom_.NaturalHeight();
        SetZoomValue(100);
        KeepDisplayInsideOrigin();
        ApplyZoom();
    }
    zoom_.PressZoom100();
    SyncZoomButtons();
}

void ViewController::ZoomToWidth()
{
    FitZoom(true);
    ApplyZoom();
    zoom_.PressFitWidth();
    SyncZoomButtons();
}

void ViewController::ZoomToWindow()
{
    FitZoom(false);
    ApplyZoom();
}

void ViewController::MouseWheel(int rotation)
{
    if (preview_ || (toolbar_ && toolbar_->isHidden()) || !cmd_.zoomControlsEnabled)
        return;
    SetZoomValue(zoom_.Value() + (rotation <= 0 ? -ZoomModel::LargeChange : ZoomModel::LargeChange));
}

bool ViewController::HandleZoomKey(QChar c)
{
    if (preview_ || (toolbar_ && toolbar_->isHidden()))
        return false;
    if (c == QLatin1Char('+') && cmd_.IsEnabled(QStringLiteral("ZoomIn"))) {
        ZoomIn();
        return true;
    }
    if (c == QLatin1Char('-') && cmd_.IsEnabled(QStringLiteral("ZoomOut"))) {
        ZoomOut();
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ scrolling

void ViewController::HorizontalScrolled(int value)
{
    if (originLeft_ > dispLeft_ || dispW_ > AreaWidth() - VBarWidth()) {
        dispLeft_ = -value;
        SyncDisplay();
        SyncOverlays();
        DrawRulers();
        hbar_->setMinimum(static_cast<int>(std::lround(-originLeft_)));
    }
}

void ViewController::VerticalScrolled(int value)
{
    if (originTop_ > dispTop_ || dispH_ > AreaHeight() - HBarHeight() - statusHeight_) {
        dispTop_ = -value;
        SyncDisplay();
        SyncOverlays();
        vbar_->setMinimum(static_cast<int>(std::lround(-originTop_)));
        DrawRulers();
    }
}

// ------------------------------------------------------------------ layout

void ViewController::ArrangeWorkspace()
{
    QVector<double> widths;
    if (auto* tb = qobject_cast<QTabBar*>(tabs_.data()))
        for (int i = 0; i < tb->count(); ++i)
            widths << tb->tabRect(i).width() * tpp_;
    ArrangeWorkspace(widths);
}

void ViewController::ArrangeWorkspace(const QVector<double>& tabWidthsTwips)
{
    if (!area_)
        return;
    WorkspaceLayout::Input in;
    in.width = AreaWidth();
    in.height = AreaHeight();
    in.toolbarHeight = toolbarHeight_;
    in.statusHeight = statusHeight_;
    in.vbarWidth = VBarWidth();
    in.hbarHeight = HBarHeight();
    in.originLeft = originLeft_;
    in.originTop = originTop_;
    in.displayLeft = dispLeft_;
    in.displayTop = dispTop_;
    in.displayWidth = dispW_;
    in.displayHeight = dispH_;
    in.tabWidths = tabWidthsTwips;
    const WorkspaceLayout::Output o = WorkspaceLayout::Arrange(in);

    vbar_->setGeometry(ToPx(o.vbar));
    hbar_->setGeometry(ToPx(o.hbar));
    corner_->setGeometry(ToPx(o.corner));
    if (tabs_) {
        if (o.tabStripVisible && cmd_.scrollBarsVisible) {
            QRectF r = o.tabStrip;
            r.setHeight(in.height - r.top());
            tabs_->setGeometry(ToPx(r));
            tabs_->show();
            tabs_->raise();
        } else {
            tabs_->hide();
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
    range(hbar_, o.horizontal, originLeft_);
    range(vbar_, o.vertical, originTop_);

    // Centre a display smaller than the area (after the ranges, whose
    // reactions may have moved it).
    if (in.height - originTop_ > dispH_)
        dispTop_ = o.displayTop;
    if (in.width - originLeft_ > dispW_)
        dispLeft_ = o.displayLeft;
    SyncDisplay();
    SyncOverlays();
}

// ------------------------------------------------------------------ rulers

void ViewController::DrawRulers()
{
    if (!rulers_) {
        originLeft_ = 0;
        originTop_ = toolbarHeight_;
        return;
    }
    const double top = toolbarHeight_;
    const QRect hBand = ToPx(QRectF(-30, top, AreaWidth() + 30, BandTwips));
    const QRect vBand = ToPx(QRectF(0, top, BandTwips, AreaHeight() - top));
    rulerH_->setGeometry(hBand);
    rulerV_->setGeometry(vBand);
    const double ppt = 1.0 / tpp_;
    if (HasPicture()) {
        rulerH_->SetTicks(RulerModel::Compute(dispW_, scale_.PhysicalWidth()), dispLeft_ * ppt - hBand.left(),
                          dispW_ * ppt, ppt);
        rulerV_->SetTicks(RulerModel::Compute(dispH_, scale_.PhysicalHeight()), dispTop_ * ppt - vBand.top(),
                          dispH_ * ppt, ppt);
    } else {
        rulerH_->SetTicks({}, 0, 0, ppt);
        rulerV_->SetTicks({}, 0, 0, ppt);
    }
    unitBox_->setText(scale_.Unit());
    unitBox_->setGeometry(ToPx(QRectF(0, top, BandTwips, BandTwips)));
    rulerH_->show();
    rulerV_->show();
    unitBox_->show();
    rulerH_->raise();
    rulerV_->raise();
    unitBox_->raise();
    hbar_->raise();
    vbar_->raise();
    corner_->raise();
    if (tabs_)
        tabs_->raise();
    originLeft_ = BandTwips;
    originTop_ = toolbarHeight_ + BandTwips;
}

void ViewController::SetShowRulers(bool on)
{
    rulers_ = on;
    if (!on) {
        rulerH_->hide();
        rulerV_->hide();
        unitBox_->hide();
    } else {
        DrawRulers();
    }
    Settings::WriteBool(kSettings, QStringLiteral("Rulers"), on);
}

// ------------------------------------------------------------------ scale

QString ViewController::ScaleText() const { return scale_.Text(); }

void ViewController::SetScaleText(const QString& text)
{
    scale_.SetText(text);
    if (scaleBox_->text() != scale_.Text())
        scaleBox_->setText(scale_.Text());
}

void ViewController::AfterScaleBoxChanged()
{
    // Only a changed number is applied: keys that move the cursor, zoom or
    // change the focus leave the physical size alone.
    const double before = ViewMath::LeadingNumber(scale_.Text());
    const QString typed = scaleBox_->text();
    scale_.SetText(typed);
    if (scale_.Text() != typed)
        scaleBox_->setText(scale_.Text());
    if (ViewMath::LeadingNumber(scale_.Text()) != before)
        SetScale();
}

bool ViewController::ApplyScale(bool horizontal)
{
    const bool applied = scale_.SetScale(ScaleFrame(), horizontal);
    if (applied)
        emit scaleChanged(scale_.PhysicalWidth(), scale_.PhysicalHeight(), scale_.Unit());
    FinishScale();
    return applied;
}

void ViewController::FinishScale()
{
    scaleLabel_->setText(scale_.Caption());
    emit unitChanged(scale_.Unit());
    Settings::Write(kSettings, QStringLiteral("UnitOfMeasure"), scale_.Unit());
    RefreshView(QString(), 0);
    DrawRulers();
}

void ViewController::SetScale()
{
    ApplyScale(false);
}

void ViewController::MeasureScaleLine()
{
    scale_.MeasureScaleLine(ScaleFrame());
    if (scaleBox_->text() != scale_.Text())
        scaleBox_->setText(scale_.Text());
}

void ViewController::FullWidthScale(float width)
{
    if (scale_.FullWidthScale(width, ScaleFrame()))
        emit scaleChanged(scale_.PhysicalWidth(), scale_.PhysicalHeight(), scale_.Unit());
    scaleBox_->setText(scale_.Text());
    FinishScale();
}

void ViewController::FullWidthMeasurement()
{
    scale_.FullWidthMeasurement(ScaleFrame());
    scaleBox_->setText(scale_.Text());
}

void ViewController::ToggleUnit()
{
    const float w = scale_.PhysicalWidth(), h = scale_.PhysicalHeight();
    scale_.ToggleUnit();
    scaleBox_->setText(scale_.Text());
    if (w != scale_.PhysicalWidth() || h != scale_.PhysicalHeight())
        emit scaleChanged(scale_.PhysicalWidth(), scale_.PhysicalHeight(), scale_.Unit());
    FinishScale();
}

void ViewController::SetUnitFromMenu(const QString& unit)
{
    scale_.SetUnit(unit);
    ApplyScale(false);
}

void ViewController::SetPhysicalSize(float width, float height)
{
    scale_.SetPhysicalSize(width, height);
}

void ViewController::SetUnit(const QString& unit)
{
    scale_.SetUnit(unit);
    scaleLabel_->setText(scale_.Caption());
}

void ViewController::SetLockScaling(bool on)
{
    lock_ = on;
    Settings::WriteBool(kSettings, QStringLiteral("Lock"), on);
}

ViewController::OpenSnapshot ViewController::TakeOpenSnapshot()
{
    OpenSnapshot s;
    s.zoom = zoom_.Value();
    if (HasPicture()) {
        FullWidthMeasurement();
        s.width = scale_.Text();
        s.widthValue = scale_.PhysicalWidth();
        s.valid = true;
    }
    return s;
}

void ViewController::FinishOpen(const OpenSnapshot& s)
{
    if (lock_ && s.valid) {
        SetZoomValue(s.zoom);
        // The previous picture's width itself, not its three-decimal text.
        FullWidthScale(s.widthValue > 0 ? s.widthValue : float(ViewMath::LeadingNumber(s.width)));
        return;
    }
    scaleLabel_->setText(scale_.Caption());
    scale_.LayFullWidth(ScaleFrame());
    if (!ApplyScale(true) && HasPicture()) {
        // Nothing measured before (the box holds 0): the picture keeps its
        // size at screen resolution, given in the unit it is shown in.
        const QString unit = scale_.Unit();
        if (scale_.SetPhysicalSize(Units::FromInches(scale_.PhysicalWidth(), unit),
                                   Units::FromInches(scale_.PhysicalHeight(), unit)))
            emit scaleChanged(scale_.PhysicalWidth(), scale_.PhysicalHeight(), unit);
        FinishScale();
    }
    // The box shows the width the way a measurement shows it.
    FullWidthMeasurement();
}

// ------------------------------------------------------------------ tools

void ViewController::SetTool(Tool t)
{
    tool_ = t;
    const QString key = t == Tool::Hand ? QStringLiteral("Hand") : t == Tool::Scale ? QStringLiteral("Scale")
                                                                                      : QStringLiteral("Crop");
    cmd_.Press(key);
    if (QAction* a = ToolbarAction(key))
        a->setChecked(true);
    display_->setCursor(t == Tool::Hand ? Qt::OpenHandCursor : Qt::CrossCursor);
    if (t != Tool::Hand && crosshairs_)
        ShowCrosshairLines(true);
    SyncOverlays();
}

void ViewController::ShowCrosshairLines(bool on)
{
    crossShown_ = on;
    SyncOverlays();
}

void ViewController::SetShowCrosshairs(bool on)
{
    crosshairs_ = on;
    ShowCrosshairLines(on && tool_ != Tool::Hand);
    Settings::WriteBool(kSettings, QStringLiteral("Crosshairs"), on);
}

void ViewController::SelectAll()
{
    crop_ = PointerTools::SelectAll(ToolDisplay());
    cmd_.SetEnabled(QStringLiteral("&Copy"), true);
    SyncOverlays();
    emit cropRectChanged(CropRect());
    emit commandStateChanged();
}

QPointF ViewController::PictureToArea(double x, double y) const
{
    if (pixelW_ <= 0 || pixelH_ <= 0)
        return QPointF(dispLeft_, dispTop_);
    return QPointF(dispLeft_ + x * dispW_ / pixelW_, dispTop_ + y * dispH_ / pixelH_);
}

QLineF ViewController::ScaleLine() const
{
    const ScaleModel::Line l = scale_.ScaleLine();
    return QLineF(PictureToArea(l.x1, l.y1), PictureToArea(l.x2, l.y2));
}

QRectF ViewController::CropRect() const
{
    return QRectF(crop_.left, crop_.top, crop_.width, crop_.height);
}

QRect ViewController::CropPixels() const
{
    if (!(dispW_ > 0) || !(dispH_ > 0))
        return QRect();
    const double sx = pixelW_ / dispW_, sy = pixelH_ / dispH_;
    const QRect r(static_cast<int>(std::lround((crop_.left - dispLeft_) * sx)),
                  static_cast<int>(std::lround((crop_.top - dispTop_) * sy)),
                  static_cast<int>(std::lround(crop_.width * sx)), static_cast<int>(std::lround(crop_.height * sy)));
    return r.intersected(QRect(0, 0, pixelW_, pixelH_));
}

void ViewController::HideScaleLineAndCrop()
{
    lineShown_ = false;
    crop_.shown = false;
    SyncOverlays();
}

void ViewController::DisableCropCommands()
{
    for (const QString& m : kCropCommands)
        cmd_.SetEnabled(m, false);
    cmd_.SetEnabled(QStringLiteral("Copy"), false);
    if (QAction* a = ToolbarAction(QStringLiteral("Copy")))
        a->setEnabled(false);
    emit commandStateChanged();
}

// ------------------------------------------------------------------ mouse

void ViewController::OnPress(QMouseEvent* e)
{
    const QPointF tw = e->position() * tpp_;
    pressInside_ = HasPicture() && dispVisible_ && DisplayRectTwips().contains(tw);
    if (!pressInside_)
        return;
    const double x = tw.x() - dispLeft_, y = tw.y() - dispTop_;
    if (e->button() == Qt::LeftButton) {
        leftDown_ = true;
        if (tool_ == Tool::Scale) {
            const PointerTools::PicturePoint p = PointerTools::ToPicture(x, y, ToolDisplay(), pixelW_, pixelH_, tpp_);
            scale_.SetScaleLine({p.x, p.y, p.x, p.y});
            lineShown_ = true;
            emit scaleLineChanged(ScaleLine());
        } else if (tool_ == Tool::Hand) {
            const QPointF g = e->globalPosition() * tpp_;
            anchor_ = PointerTools::HandStart(g.x(), g.y(), ToolDisplay());
            display_->setCursor(Qt::ClosedHandCursor);
        } else {
            crop_ = PointerTools::CropStart(x, y, ToolDisplay());
            for (const QString& m : kCropCommands)
                cmd_.SetEnabled(m, true);
            emit cropRectChanged(CropRect());
            emit commandStateChanged();
        }
        SyncOverlays();
    } else if (e->button() == Qt::MiddleButton) {
        ZoomToWindow();
    } else if (e->button() == Qt::RightButton) {
        emit editMenuRequested(e->globalPosition().toPoint());
    }
}

void ViewController::OnMove(QMouseEvent* e)
{
    if (!WindowIsForeground())
        return;
    const QPointF tw = e->position() * tpp_;
    const bool dragging = leftDown_ && (e->buttons() & Qt::LeftButton);
    if (!dragging && !(HasPicture() && dispVisible_ && DisplayRectTwips().contains(tw))) {
        // Over the background: no crosshairs.
        if (crossShown_)
            ShowCrosshairLines(false);
        return;
    }
    const double x = tw.x() - dispLeft_, y = tw.y() - dispTop_;
    const bool measuring = tool_ == Tool::Crop || tool_ == Tool::Scale;
    if (measuring)
        crossAt_ = tw;
    crossShown_ = crosshairs_ && !preview_ && measuring;

    if (dragging) {
        if (tool_ == Tool::Scale) {
            const ScaleModel::Line l = scale_.ScaleLine();
            const QPointF start = PictureToArea(l.x1, l.y1);
            const PointerTools::ScaleDragResult r = PointerTools::ScaleDrag(x, y, ToolDisplay(), start.x(), start.y());
            const PointerTools::PicturePoint end =
                PointerTools::ToPicture(r.x2 - dispLeft_, r.y2 - dispTop_, ToolDisplay(), pixelW_, pixelH_, tpp_);
            // The line keeps to its axis exactly.
            if (r.direction == QLatin1Char('V'))
                scale_.SetScaleLine({l.x1, l.y1, l.x1, end.y});
            else
                scale_.SetScaleLine({l.x1, l.y1, end.x, l.y1});
            scale_.SetDirection(r.direction);
            MeasureScaleLine();
            emit scaleLineChanged(ScaleLine());
        } else if (tool_ == Tool::Hand) {
            const QPointF g = e->globalPosition() * tpp_;
            int hv = hbar_->value(), vv = vbar_->value();
            PointerTools::HandDrag(anchor_, g.x(), g.y(), {hbar_->minimum(), hbar_->maximum()},
                                   {vbar_->minimum(), vbar_->maximum()}, &hv, &vv);
            vbar_->setValue(vv);
            hbar_->setValue(hv);
        } else {
            PointerTools::CropDrag(crop_, x, y, ToolDisplay());
            emit cropRectChanged(CropRect());
        }
    }
    if (scaleBox_->isEnabled() && scaleBox_->isVisible())
        scaleBox_->setFocus();
    SyncOverlays();
}

void ViewController::OnRelease(QMouseEvent* e)
{
    if (!pressInside_)
        return;
    pressInside_ = false;
    const bool left = e->button() == Qt::LeftButton;
    if (left)
        leftDown_ = false;
    if (tool_ == Tool::Hand)
        display_->setCursor(Qt::OpenHandCursor);
    if (tool_ == Tool::Crop && left) {
        cmd_.SetEnabled(QStringLiteral("Copy"), true);
        if (QAction* a = ToolbarAction(QStringLiteral("Copy")))
            a->setEnabled(true);
        emit commandStateChanged();
    }
    dispVisible_ = HasPicture();
    SyncDisplay();
    MeasureScaleLine();
    scaleBox_->setSelection(0, scaleBox_->text().size());
    if (QAction* a = ToolbarAction(QStringLiteral("Scale")))
        a->setIcon(IconFor(scale_.Direction() == QLatin1Char('H') ? QStringLiteral("Scale") : QStringLiteral("RulerV")));
}

void ViewController::OnWheel(QWheelEvent* e)
{
    MouseWheel(e->angleDelta().y());
}

// ------------------------------------------------------------------ commands

void ViewController::DispatchToolbar(const QString& key)
{
    HideScaleLineAndCrop();
    for (const QString& m : kCropCommands)
        cmd_.SetEnabled(m, false);
    const bool measuringNow = key == QLatin1String("Scale") || key == QLatin1String("Crop") ||
                              (key != QLatin1String("Hand") && tool_ != Tool::Hand);
    if (!measuringNow)
        ShowCrosshairLines(false);
    cmd_.SetEnabled(QStringLiteral("Copy"), false);
    if (QAction* a = ToolbarAction(QStringLiteral("Copy")))
        a->setEnabled(false);

    if (key == QLatin1String("Hand"))
        SetTool(Tool::Hand);
    else if (key == QLatin1String("Scale"))
        SetTool(Tool::Scale);
    else if (key == QLatin1String("Crop"))
        SetTool(Tool::Crop);
    else if (key == QLatin1String("Zoom100"))
        Zoom100();
    else if (key == QLatin1String("FitWidth"))
        ZoomToWidth();
    else if (key == QLatin1String("Fit"))
        ZoomToWindow();
    else if (key == QLatin1String("ZoomIn"))
        ZoomIn();
    else if (key == QLatin1String("ZoomOut"))
        ZoomOut();
    else if (CommandTable::Find(key))
        emit commandTriggered(key);

    SyncZoomButtons();
    if (scaleBox_->isEnabled() && scaleBox_->isVisible())
        scaleBox_->setFocus();
    emit commandStateChanged();
}

void ViewController::SyncCommands()
{
    for (const CommandTable::Entry& e : CommandTable::Toolbar()) {
        if (e.availability == CommandTable::Availability::None)
            continue;
        if (QAction* a = ToolbarAction(QLatin1String(e.key))) {
            a->setEnabled(cmd_.IsEnabled(QLatin1String(e.key)));
            if (a->isCheckable())
                a->setChecked(cmd_.IsPressed(QLatin1String(e.key)));
        }
    }
    zoomWidget_->setEnabled(cmd_.zoomControlsEnabled);
    zoomWidget_->SetThumbVisible(cmd_.thumbVisible);
    scaleLabel_->setEnabled(cmd_.scaleBoxEnabled);
    scaleBox_->setEnabled(cmd_.scaleBoxEnabled);
    hbar_->setVisible(cmd_.scrollBarsVisible);
    vbar_->setVisible(cmd_.scrollBarsVisible);
    corner_->setVisible(cmd_.scrollBarsVisible);
    if (!cmd_.scrollBarsVisible && tabs_)
        tabs_->hide();
    if (QAction* a = ToolbarAction(QStringLiteral("Print")))
        a->setToolTip(cmd_.scrollBarsVisible && !printerName_.isEmpty() ? CommandTable::PrintToolTip(printerName_)
                                                                          : QStringLiteral("Print"));
}

void ViewController::EnableDocumentCommands()
{
    cmd_.EnableDocumentCommands();
    SyncCommands();
    emit commandStateChanged();
}

void ViewController::DisableDocumentCommands()
{
    cmd_.DisableDocumentCommands();
    crossShown_ = false;
    SyncCommands();
    SyncOverlays();
    emit commandStateChanged();
}

void ViewController::SetPrinterName(const QString& name)
{
    printerName_ = name;
    SyncCommands();
}

QString ViewController::StatusText() const
{
    return status_->Text();
}

void ViewController::UpdateStatusSize()
{
    const QString t = StatusText::Format(HasPicture(), pixelW_, pixelH_, scale_.PhysicalWidth(),
                                         scale_.PhysicalHeight(), scale_.Unit());
    status_->SetText(t);
    emit statusTextChanged(t);
}

// ------------------------------------------------------------------ events

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == toolbar_ && event->type() == QEvent::Resize) {
        FitToolbarToWidth();
    } else if (watched == area_ && event->type() == QEvent::Resize) {
        display_->setGeometry(area_->rect());
        ClearZoomButtons();
        if (area_->isVisible() && AreaWidth() > 3500 && AreaHeight() > 3500 && !preview_)
            ArrangeWorkspace();
        // Also before the window is first shown: the bands span the area.
        if (rulers_ && !preview_)
            DrawRulers();
        if (crossShown_)
            SyncOverlays();
    } else if (event->type() == QEvent::Wheel && area_) {
        // The wheel zooms wherever it turns over the picture area, the
        // scroll bars and rulers included; one step per message.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == area_ || area_->isAncestorOf(w))) {
            MouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && area_) {
        // The window sees "+" and "-" first; the key still reaches the
        // focused control. Only the first receiver counts, not the parents
        // the key propagates to.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == area_->window() && w == (QApplication::focusWidget() ? QApplication::focusWidget() : w->window())) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1)
                HandleZoomKey(text[0]);
        }
    }
    return QObject::eventFilter(watched, event);
}
