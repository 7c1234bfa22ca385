/*
 * A toolbar button that follows its toolbar's icon size and style, hands its click on as a command
 * instead of triggering its action, and can show a pressed look kept apart from the action's own
 * check.
 */
#include "view/widgets/ToolbarButton.h"

#include <QToolBar>

ToolbarButton::ToolbarButton(Command command, QAction* action, QToolBar* toolBar)
    : QToolButton(toolBar), m_command(command)
{
    // As the toolbar sets up its own buttons.
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(toolBar->iconSize());
    setToolButtonStyle(toolBar->toolButtonStyle());
    // Later changes on the toolbar reach this button as well.
    connect(toolBar, &QToolBar::iconSizeChanged, this, &QToolButton::setIconSize);
    connect(toolBar, &QToolBar::toolButtonStyleChanged, this, &QToolButton::setToolButtonStyle);
    setDefaultAction(action);
}

void ToolbarButton::showPressed(bool on)
{
    m_showsPressedLook = true;
    m_pressed = on;
    applyPressedLook();
}

// Qt calls this on a click; the command is reported instead of the default step.
void ToolbarButton::nextCheckState()
{
    emit commandClicked(m_command);
}

void ToolbarButton::actionEvent(QActionEvent* e)
{
    // A changed action sets the button's check from the action again.
    QToolButton::actionEvent(e);
    // Runs after the base, so the pressed look wins over the action's check.
    applyPressedLook();
}

void ToolbarButton::applyPressedLook()
{
    if (!m_showsPressedLook)
        return;
    // Once showPressed has been called, the button stays checkable.
    setCheckable(true);
    setChecked(m_pressed);
}
