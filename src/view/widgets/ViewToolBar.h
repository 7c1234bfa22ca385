#pragma once
#include "view/models/Command.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class CloseButton;
class CommandActions;
class CommandState;
class QAction;
class QToolBar;
class QWidget;
class ToolbarButton;
class ZoomWidget;

// The main toolbar: the command buttons in their order, the scale group,
// the zoom widget in place of the Zoom In and Zoom Out buttons, and the
// close button at the right end. On a narrow window buttons whose commands
// the menus also offer step aside, so the scale box stays in view.
class ViewToolBar : public QObject {
    Q_OBJECT
public:
    explicit ViewToolBar(CommandActions& actions, QObject* parent = nullptr);
    ~ViewToolBar() override;

    // Builds the toolbar once, taking over the scale group.
    QToolBar* build(QWidget* parent, QWidget* scaleGroup);
    QToolBar* toolBar() const { return m_toolBar; }
    ZoomWidget* zoomSlider() const;
    CloseButton* closeButton() const;
    ToolbarButton* button(Command command) const;
    void setCloseVisible(bool on);
    // The zoom buttons' pressed looks.
    void showZoomButtons(const CommandState& state);

signals:
    // A click on a command's button (the zoom widget's minus and plus count
    // as the Zoom Out and Zoom In buttons).
    void buttonClicked(Command command);
    void closeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addButton(Command command);
    // The toolbar's width from its left end through `last`, leaving out `without`.
    int widthThrough(const QAction* last, const QSet<QAction*>& without) const;
    void fitToWidth();
    // The toolbar items of the commands, those shown now.
    QList<QAction*> shownItems(std::initializer_list<Command> commands) const;
    QAction* item(Command command) const;

    CommandActions& m_actions;
    QToolBar* m_toolBar = nullptr;
    QPointer<ZoomWidget> m_zoomWidget;
    QPointer<CloseButton> m_closeButton;
    // Set by a click on the close button until the pointer leaves it or the
    // zoom widget, the zoom widget's buttons show no pressed look.
    bool m_closeClicked = false;
    bool m_closeShown = false;
    QAction* m_scaleItem = nullptr;
    QAction* m_zoomItem = nullptr;
    QAction* m_closeItem = nullptr;
    QList<ToolbarButton*> m_buttons;
    QList<QPointer<QAction>> m_narrowHidden; // items dropped for a narrow toolbar
};
