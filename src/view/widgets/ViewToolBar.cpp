/*
 * Builds the main toolbar from the kLayout table and keeps it usable at small widths. The zoom
 * widget and the close button are made here without a parent and belong to this object until build
 * adds them to the toolbar. Button clicks, and the zoom widget's minus and plus, leave as
 * buttonClicked with a Command. After build, each resize of the toolbar runs fitToWidth, which
 * hides buttons from set lists so that the scale group, and the zoom widget where there is room,
 * stay out of the overflow; it undoes its own hiding before each pass.
 */
#include "view/widgets/ViewToolBar.h"

#include "view/models/CommandState.h"
#include "view/widgets/CloseButton.h"
#include "view/widgets/CommandActions.h"
#include "view/widgets/ToolbarButton.h"
#include "view/widgets/ZoomWidget.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {
// The toolbar from the left; the close button follows at the right end.
struct Item {
    enum Kind { Button, Separator, ScaleGroup, ZoomWidget } kind;
    // Read only for buttons; other kinds keep the default.
    Command command = Command::Open;
};
const Item kLayout[] = {
    {Item::Button, Command::Open},
    {Item::Button, Command::Scan},
    {Item::Button, Command::Save},
    {Item::Separator},
    {Item::Button, Command::PrintNow},
    {Item::Button, Command::PrintCrop},
    {Item::Button, Command::PrintPreview},
    {Item::Separator},
    {Item::Button, Command::Copy},
    {Item::Button, Command::Paste},
    {Item::Separator},
    {Item::Button, Command::HandTool},
    {Item::Button, Command::ScaleTool},
    {Item::Button, Command::CropTool},
    {Item::Separator},
    {Item::Button, Command::Rescale},
    {Item::Button, Command::Notes},
    {Item::Button, Command::Airfoils},
    {Item::Separator},
    {Item::ScaleGroup},
    {Item::Separator},
    {Item::Button, Command::Zoom100},
    {Item::Button, Command::ZoomToWidth},
    {Item::Button, Command::ZoomToWindow},
    {Item::Button, Command::InsertPdfPage},
    {Item::ZoomWidget},
};
} // namespace

ViewToolBar::ViewToolBar(CommandActions& actions, QObject* parent) : QObject(parent), m_actions(actions)
{
    // The zoom widget and the close button share the address of the one m_closeClicked flag, and
    // leaving the zoom widget sets it back to false.
    m_zoomWidget = new ZoomWidget(nullptr, &m_closeClicked);
    // Minus and plus go out as buttonClicked, taking the same route as the toolbar's buttons.
    connect(m_zoomWidget, &ZoomWidget::minusClicked, this, [this] { emit buttonClicked(Command::ZoomOut); });
    connect(m_zoomWidget, &ZoomWidget::plusClicked, this, [this] { emit buttonClicked(Command::ZoomIn); });
    connect(m_zoomWidget, &ZoomWidget::leftWidget, this, [this] { m_closeClicked = false; });
    m_closeButton = new CloseButton(nullptr, &m_closeClicked);
    connect(m_closeButton, &CloseButton::clicked, this, &ViewToolBar::closeClicked);
}

ViewToolBar::~ViewToolBar()
{
    // Widgets no toolbar took over are still ours.
    for (QWidget* w : {static_cast<QWidget*>(m_zoomWidget.data()), static_cast<QWidget*>(m_closeButton.data())})
        if (w && !w->parent())
            delete w;
}

ZoomWidget* ViewToolBar::zoomSlider() const
{
    return m_zoomWidget.data();
}

CloseButton* ViewToolBar::closeButton() const
{
    return m_closeButton.data();
}

QToolBar* ViewToolBar::build(QWidget* parent, QWidget* scaleGroup)
{
    // A second call returns the first toolbar and ignores the new parent and scale group.
    if (m_toolBar)
        return m_toolBar;
    m_toolBar = new QToolBar(parent);
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // The buttons take this size when they are made and follow later changes.
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setStyleSheet(QStringLiteral(
        "QToolBar#mainToolBar { border: none; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #e3effd, stop:0.5 #c4daf7, stop:1 #a9c6ef); }"));
    for (const Item& i : kLayout) {
        switch (i.kind) {
        case Item::Button: addButton(i.command); break;
        case Item::Separator: m_toolBar->addSeparator(); break;
        case Item::ScaleGroup: m_scaleItem = m_toolBar->addWidget(scaleGroup); break;
        case Item::ZoomWidget: m_zoomItem = m_toolBar->addWidget(m_zoomWidget); break;
        }
    }
    // The expanding spacer pushes the close button to the right end.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_closeItem = m_toolBar->addWidget(m_closeButton); // from now on its item shows and hides it
    // A setCloseVisible call made before build takes effect now.
    m_closeItem->setVisible(m_closeShown);
    m_toolBar->installEventFilter(this);
    return m_toolBar;
}

void ViewToolBar::addButton(Command command)
{
    auto* button = new ToolbarButton(command, m_actions.action(command), m_toolBar);
    connect(button, &ToolbarButton::commandClicked, this, &ViewToolBar::buttonClicked);
    m_toolBar->addWidget(button);
    m_buttons.append(button);
}

ToolbarButton* ViewToolBar::button(Command command) const
{
    // The first button with that command, or null when the command has no button.
    for (ToolbarButton* b : m_buttons)
        if (b->command() == command)
            return b;
    return nullptr;
}

QAction* ViewToolBar::item(Command command) const
{
    ToolbarButton* b = button(command);
    if (!b)
        return nullptr;
    // The button's toolbar action is found by matching widgets; fitToWidth hides items through
    // these actions.
    for (QAction* a : m_toolBar->actions())
        if (m_toolBar->widgetForAction(a) == b)
            return a;
    return nullptr;
}

void ViewToolBar::setCloseVisible(bool on)
{
    // A widget on a toolbar shows and hides through its item.
    m_closeShown = on;
    if (m_closeItem)
        m_closeItem->setVisible(on);
}

void ViewToolBar::showZoomButtons(const CommandState& state)
{
    for (Command c : {Command::Zoom100, Command::ZoomToWidth, Command::ZoomToWindow})
        if (ToolbarButton* b = button(c))
            b->showPressed(state.isChecked(c));
}

bool ViewToolBar::eventFilter(QObject* watched, QEvent* event)
{
    // The event is never consumed.
    if (watched == m_toolBar && event->type() == QEvent::Resize)
        fitToWidth();
    return QObject::eventFilter(watched, event);
}

int ViewToolBar::widthThrough(const QAction* last, const QSet<QAction*>& without) const
{
    const QMargins m = m_toolBar->contentsMargins();
    const int spacing = m_toolBar->layout() ? m_toolBar->layout()->spacing() : 0;
    // Starts with the toolbar's margins and room for its extension button.
    int w = m.left() + m.right() + m_toolBar->style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, m_toolBar);
    if (m_toolBar->layout())
        w += m_toolBar->layout()->contentsMargins().left() + m_toolBar->layout()->contentsMargins().right();
    for (QAction* a : m_toolBar->actions()) {
        if (a->isVisible() && !without.contains(a))
            if (QWidget* item = m_toolBar->widgetForAction(a))
                w += std::max(item->sizeHint().width(), item->minimumWidth()) + spacing;
        if (a == last)
            break;
    }
    return w;
}

QList<QAction*> ViewToolBar::shownItems(std::initializer_list<Command> commands) const
{
    QList<QAction*> list;
    // Order is kept; commands without a button or already hidden are skipped.
    for (Command c : commands)
        if (QAction* a = item(c); a && a->isVisible())
            list.append(a);
    return list;
}

void ViewToolBar::fitToWidth()
{
    if (!m_toolBar || !m_scaleItem)
        return;
    // Undoes the last pass first, so widening the toolbar brings items back.
    for (QAction* a : m_narrowHidden)
        if (a)
            a->setVisible(true);
    m_narrowHidden.clear();
    // The toolbar's overflow takes the items from its right end. So that the
    // scale box, and where there is room the zoom slider with its
    // percentage, stay in view, buttons whose commands the menus also offer
    // step aside first. The tools, found only here, always stay.
    const int room = m_toolBar->width();
    // Adds items from order to drops one at a time until everything through target fits; returns
    // whether it fit. Since the check comes before each insertion, only as many items as needed
    // are dropped.
    auto dropsFor = [&](const QAction* target, const QList<QAction*>& order, QSet<QAction*>* drops) {
        for (QAction* a : order) {
            if (widthThrough(target, *drops) <= room)
                return true;
            drops->insert(a);
        }
        return widthThrough(target, *drops) <= room;
    };
    using C = Command;
    QSet<QAction*> drops;
    const bool zoomShown = m_zoomItem && m_zoomItem->isVisible();
    // The zoom widget is kept if dropping its list makes it fit; otherwise the drops start over
    // and only the scale group is kept, with a second list. No tool appears in either list.
    if (!zoomShown ||
        !dropsFor(m_zoomItem,
                  shownItems({C::InsertPdfPage, C::Airfoils, C::Notes, C::Rescale, C::Scan, C::PrintCrop, C::Paste,
                              C::Copy, C::Zoom100, C::ZoomToWidth, C::ZoomToWindow}),
                  &drops)) {
        drops.clear();
        dropsFor(m_scaleItem,
                 shownItems({C::Airfoils, C::Notes, C::Rescale, C::Scan, C::PrintCrop, C::Paste, C::Copy, C::Save,
                             C::PrintPreview, C::PrintNow}),
                 &drops);
    }
    for (QAction* a : drops) {
        a->setVisible(false);
        m_narrowHidden.append(a);
    }
    // A separator with nothing left in its group goes too.
    bool anyBefore = false;
    for (QAction* a : m_toolBar->actions()) {
        if (a == m_scaleItem)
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
