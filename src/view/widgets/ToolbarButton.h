#pragma once
#include "view/models/Command.h"

#include <QToolButton>

class QToolBar;

// A button of the main toolbar showing one command's action. A click does
// not trigger the action by itself: it reports the command, and the toolbar
// runs its own steps around it. A button that shows a pressed look (the zoom
// buttons) does so whatever its action's check, so that the same action in
// a menu carries no check mark.
class ToolbarButton : public QToolButton {
    Q_OBJECT
public:
    ToolbarButton(Command command, QAction* action, QToolBar* toolBar);

    Command command() const { return m_command; }
    void showPressed(bool on);

signals:
    void commandClicked(Command command);

protected:
    void nextCheckState() override;
    void actionEvent(QActionEvent* e) override;

private:
    void applyPressedLook();

    Command m_command;
    bool m_showsPressedLook = false;
    bool m_pressed = false;
};
