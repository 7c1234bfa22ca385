/*
 * Builds the view's parts, wires their signals to each other and to the commands' actions, and
 * keeps one CommandState for them all. Every change of that state is followed by updateActions,
 * which pushes it into the actions, the toolbar's zoom buttons, the zoom slider, the scale group
 * and the scroll bars. The models are members here and the parts hold references to them, so the
 * parts are created in dependency order and deleted explicitly before the members go. Host calls
 * such as setPicture, setTool and setUndoRedo change the state and then refresh in the same way.
 */
#include "view/widgets/ViewController.h"

#include "view/models/ViewSettings.h"
#include "view/widgets/CommandActions.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/PointerToolController.h"
#include "view/widgets/ScaleBox.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/StatusStrip.h"
#include "view/widgets/ViewToolBar.h"
#include "view/widgets/ZoomInputFilter.h"
#include "view/widgets/ZoomWidget.h"

#include <QAction>
#include <QToolBar>

ViewController::ViewController(QWidget* pictureArea, QObject* parent) : QObject(parent)
{
    // Creation order follows use: the toolbar takes the actions, the picture takes the toolbar's
    // slider, and the scale and tool controllers take the picture.
    m_actions = new CommandActions(this);
    m_toolbar = new ViewToolBar(*m_actions, this);
    m_picture = new PictureView(pictureArea, m_toolbar->zoomSlider(), m_scaleModel, m_commands, this);
    m_scale = new ScaleController(m_scaleModel, *m_picture, m_commands, this);
    m_tools = new PointerToolController(*m_picture, m_scaleModel, *m_scale, this);
    m_input = new ZoomInputFilter(pictureArea, this);
    // Before connectCommands, so the checks set here fire no toggled handler and save nothing
    // back.
    applySettings();
    connectParts();
    connectCommands();
    // The view starts without a document, its document commands disabled.
    showNoDocument();
    // The start-up scale on the empty picture: caption, rulers and origin.
    m_picture->drawRulers();
}

ViewController::~ViewController()
{
    // The parts refer to the models held here: they go first.
    delete m_input;
    // Left to QObject, the children would go only in ~QObject, after m_commands and m_scaleModel
    // are destroyed; the order reverses their creation.
    delete m_tools;
    delete m_scale;
    delete m_picture;
    delete m_toolbar;
    delete m_actions;
}

void ViewController::applySettings()
{
    const ViewSettings settings = ViewSettings::load();
    m_scale->setUnit(settings.unit);
    m_commands.setUnit(settings.unit);
    m_scale->setLockScaling(settings.lockScaling);
    m_commands.setLockScaling(settings.lockScaling);
    m_tools->setShowCrosshairs(settings.crosshairs);
    m_picture->setShowRulers(settings.rulers);
    action(Command::LockScaling)->setChecked(settings.lockScaling);
    action(Command::ShowCrosshairs)->setChecked(settings.crosshairs);
    action(Command::ShowRulers)->setChecked(settings.rulers);
}

void ViewController::connectParts()
{
    connect(m_toolbar, &ViewToolBar::buttonClicked, this, &ViewController::clickToolbarButton);
    connect(m_toolbar, &ViewToolBar::closeClicked, this, &ViewController::closeRequested);

    // Clearing the crop rectangle also makes Copy wait for a new one.
    connect(m_picture, &PictureView::zoomValueChanged, this, [this] {
        // A new zoom takes the scale line and the crop rectangle away.
        m_tools->hideScaleLineAndCrop();
        m_commands.setCropRectReady(false);
        updateActions();
    });
    connect(m_picture, &PictureView::zoomChanged, this, &ViewController::zoomChanged);
    connect(m_picture, &PictureView::zoomButtonsChanged, this, &ViewController::syncZoomButtons);

    connect(m_scale, &ScaleController::scaleChanged, this, &ViewController::scaleChanged);
    // The command state follows the unit so the menus' checks match it.
    connect(m_scale, &ScaleController::unitChanged, this, [this](Unit unit) {
        m_commands.setUnit(unit);
        updateActions();
    });

    connect(m_tools, &PointerToolController::editMenuRequested, this, &ViewController::editMenuRequested);
    connect(m_tools, &PointerToolController::cropRectDrawn, this, [this] {
        m_commands.setCropRectReady(true);
        updateActions();
    });
    connect(m_tools, &PointerToolController::directionShown, m_actions, &CommandActions::showScaleDirection);

    connect(m_input, &ZoomInputFilter::wheelTurned, this, &ViewController::wheelZoom);
    connect(m_input, &ZoomInputFilter::zoomKeyTyped, this, &ViewController::handleZoomKey);
}

void ViewController::connectCommands()
{
    // Wires an action's triggered signal to a handler on this object.
    auto on = [this](Command c, auto slot) { connect(action(c), &QAction::triggered, this, slot); };
    on(Command::HandTool, [this] { setTool(Tool::Hand); });
    on(Command::ScaleTool, [this] { setTool(Tool::Scale); });
    on(Command::CropTool, [this] { setTool(Tool::Crop); });
    on(Command::Zoom100, [this] { m_picture->zoom100(); });
    on(Command::ZoomToWidth, [this] { m_picture->zoomToWidth(); });
    on(Command::ZoomToWindow, [this] { m_picture->zoomToWindow(); });
    on(Command::ZoomIn, [this] { m_picture->zoomIn(); });
    on(Command::ZoomOut, [this] { m_picture->zoomOut(); });
    on(Command::SelectAll, [this] { m_tools->selectAll(); });
    // Through the menu path, which may rescale and emits the size.
    on(Command::Inches, [this] { m_scale->setUnitFromMenu(Unit::Inch); });
    on(Command::Millimetres, [this] { m_scale->setUnitFromMenu(Unit::Millimetre); });

    // toggled rather than triggered, so a check set by the program is applied and saved too.
    connect(action(Command::LockScaling), &QAction::toggled, this, [this](bool locked) {
        m_scale->setLockScaling(locked);
        m_commands.setLockScaling(locked);
        ViewSettings::saveLockScaling(locked);
        updateActions();
    });
    connect(action(Command::ShowRulers), &QAction::toggled, this, [this](bool shown) {
        m_picture->setShowRulers(shown);
        ViewSettings::saveRulers(shown);
    });
    connect(action(Command::ShowCrosshairs), &QAction::toggled, this, [this](bool shown) {
        m_tools->setShowCrosshairs(shown);
        ViewSettings::saveCrosshairs(shown);
    });
}

QAction* ViewController::action(Command command) const
{
    return m_actions->action(command);
}

// ------------------------------------------------------------------ host widgets

QToolBar* ViewController::buildToolbar(QWidget* parent)
{
    // A second call returns the toolbar already built; updateActions gives new buttons their
    // state.
    QToolBar* bar = m_toolbar->build(parent, m_scale->scaleGroup());
    updateActions();
    return bar;
}

QToolBar* ViewController::toolbar() const
{
    return m_toolbar->toolBar();
}

QWidget* ViewController::statusStrip() const
{
    return m_picture->statusStrip();
}

void ViewController::setTabStrip(QWidget* tabs)
{
    m_picture->setTabStrip(tabs);
}

// ------------------------------------------------------------------ the working picture

void ViewController::setPicture(const QImage& picture)
{
    // A null image changes nothing.
    if (picture.isNull())
        return;
    m_picture->setPicture(picture);
    // The physical size restarts at screen inches for every picture set.
    m_scale->resetToScreenSize(picture.width(), picture.height());
    m_toolbar->setCloseVisible(true);
    m_commands.enableDocumentCommands();
    updateActions();
}

void ViewController::showNoDocument()
{
    // Model and box are cleared first, then the display, the tools and the commands.
    m_scale->clear();
    m_picture->clearPicture();
    m_tools->hideScaleLineAndCrop();
    m_toolbar->setCloseVisible(false);
    m_commands.disableDocumentCommands();
    m_tools->hideCrosshairs();
    updateActions();
}

const QImage& ViewController::picture() const
{
    return m_picture->picture();
}

bool ViewController::hasPicture() const
{
    return m_picture->hasPicture();
}

// ------------------------------------------------------------------ commands

void ViewController::clickToolbarButton(Command command)
{
    m_tools->hideScaleLineAndCrop();
    // The crosshairs stay only for a measuring tool (the click has already
    // chosen the new one when it is a tool).
    const bool measuringNow = command == Command::ScaleTool || command == Command::CropTool ||
                              (command != Command::HandTool && m_tools->tool() != Tool::Hand);
    if (!measuringNow)
        m_tools->hideCrosshairs();
    m_commands.setCropRectReady(false);
    updateActions();

    // View commands run in the handlers wired in connectCommands; the host handles the others.
    action(command)->trigger();

    // After the command, since a zoom command changes which zoom button shows pressed.
    syncZoomButtons();
    ScaleBox* edit = m_scale->scaleEdit();
    if (edit->isEnabled() && edit->isVisible())
        edit->setFocus();
}

void ViewController::setUnit(Unit unit)
{
    m_scale->setUnit(unit);
    m_commands.setUnit(unit);
    updateActions();
}

void ViewController::setTool(Tool tool)
{
    // The command state first, so the tool buttons' checks are right before the tools switch.
    m_commands.selectTool(tool);
    updateActions();
    m_tools->setTool(tool);
}

ViewController::Tool ViewController::currentTool() const
{
    return m_tools->tool();
}

void ViewController::setPrinterName(const QString& name)
{
    m_commands.setPrinterName(name);
    updateActions();
}

void ViewController::setUndoRedo(bool canUndo, bool canRedo)
{
    m_commands.setUndoRedo(canUndo, canRedo);
    updateActions();
}

void ViewController::setEditRunning(bool running)
{
    m_commands.setEditRunning(running);
    updateActions();
}

void ViewController::setPreviewShowing(bool on)
{
    m_preview = on;
    // No updateActions: this changes only what zoomInputBlocked sees.
    m_picture->setPreviewShowing(on);
    m_tools->setPreviewShowing(on);
}

bool ViewController::zoomInputBlocked() const
{
    // Not while the preview shows or the toolbar is hidden.
    return m_preview || (toolbar() && toolbar()->isHidden());
}

bool ViewController::handleZoomKey(QChar key)
{
    if (zoomInputBlocked())
        return false;
    if (key == QLatin1Char('+') && m_commands.isEnabled(Command::ZoomIn)) {
        m_picture->zoomIn();
        return true;
    }
    if (key == QLatin1Char('-') && m_commands.isEnabled(Command::ZoomOut)) {
        m_picture->zoomOut();
        return true;
    }
    // false lets the caller pass the key on.
    return false;
}

void ViewController::wheelZoom(int rotation)
{
    // The zoom controls must also be enabled, as for the slider.
    if (zoomInputBlocked() || !m_commands.zoomControlsEnabled())
        return;
    m_picture->wheelZoom(rotation);
}

void ViewController::syncZoomButtons()
{
    const ZoomModel& zoom = m_picture->zoom();
    // The zoom model's pressed states go into the command state, then to the buttons.
    m_commands.setZoomButtons(zoom.zoom100Pressed(), zoom.fitWidthPressed(), zoom.fitPressed());
    m_toolbar->showZoomButtons(m_commands);
}

void ViewController::updateActions()
{
    m_actions->updateActions(m_commands);
    m_toolbar->showZoomButtons(m_commands);
    if (ZoomWidget* slider = m_toolbar->zoomSlider()) {
        slider->setEnabled(m_commands.zoomControlsEnabled());
        // A disabled slider also hides its thumb.
        slider->setThumbVisible(m_commands.zoomControlsEnabled());
    }
    m_scale->updateEnabled();
    m_picture->showScrollBars(m_commands.scrollBarsVisible());
}
