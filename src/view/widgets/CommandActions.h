#pragma once
#include "view/models/Command.h"

#include <QObject>

#include <array>

class QAction;
class CommandState;

// One QAction per command, with its caption, tool tip, shortcut and icon.
// The menus and the toolbar both show these actions; whoever carries out a
// command connects to its action's triggered() (or toggled() for toggles).
class CommandActions : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QObject* parent = nullptr);

    QAction* action(Command command) const { return m_actions[static_cast<int>(command)]; }

    // Enabled and checked as the state says, and the tool tip of Print.
    void updateActions(const CommandState& state);
    // The Scale tool's icon shows the measuring direction 'H' or 'V'.
    void showScaleDirection(QChar direction);

private:
    std::array<QAction*, CommandCount> m_actions{};
};
