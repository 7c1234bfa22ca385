#pragma once
// The picture area of the main window and its toolbar, put together from
// their parts: the display with zoom, scrolling and rulers (PictureView),
// the scale group and physical size (ScaleController), the pointer tools
// (PointerToolController), the toolbar (ViewToolBar), and the commands'
// actions (CommandActions) with their state (CommandState).
//
// Embedding it in a main window:
//   auto* area = new QWidget;                        // the central widget
//   auto* view = new ViewController(area, this);
//   addToolBar(view->buildToolbar(this));
//   statusBar()->addWidget(view->statusStrip(), 1); // the strip has its own size grip
//   view->setTabStrip(documentTabs);                // optional; laid out with the scroll bars
//   menus take view->action(Command::...); the view carries out its own
//   commands (tools, zoom, unit, Lock Scaling, rulers, crosshairs, Select
//   All) and the host connects to the others' actions.
// Opening a file: snapshot = scale().takeOpenSnapshot(); read it;
//   setPicture(image) (shares the pixels); pictureView().setZoomRange(); add
//   the tab; setTool(Tool::Hand); scale().setScaleText(recorded width) when
//   the file has a record; scale().finishOpen(snapshot).
// Selecting a tab: setPicture(document picture); scale().setPhysicalSize();
//   pictureView().setZoomValue(document zoom); pictureView().refreshZoom().
// An edit: setPicture(edited); pictureView().layOutDisplay(zoom).
// No document left: showNoDocument().
#include "view/models/Command.h"
#include "view/models/CommandState.h"
#include "view/models/PointerTools.h"
#include "view/models/ScaleModel.h"

#include <QImage>
#include <QObject>

class CommandActions;
class PictureView;
class PointerToolController;
class QAction;
class QToolBar;
class QWidget;
class ScaleController;
class ViewToolBar;
class ZoomInputFilter;

class ViewController : public QObject {
    Q_OBJECT
public:
    using Tool = PointerTools::Tool;

    // Reads the view's settings: the unit, Lock Scaling, crosshairs, rulers.
    explicit ViewController(QWidget* pictureArea, QObject* parent = nullptr);
    ~ViewController() override;

    // ---- the parts
    CommandActions& actions() const { return *m_actions; }
    QAction* action(Command command) const;
    const CommandState& commandState() const { return m_commands; }
    PictureView& pictureView() const { return *m_picture; }
    ScaleController& scale() const { return *m_scale; }
    PointerToolController& tools() const { return *m_tools; }
    ViewToolBar& viewToolBar() const { return *m_toolbar; }

    // ---- the host's widgets
    QToolBar* buildToolbar(QWidget* parent);
    QToolBar* toolbar() const;
    QWidget* statusStrip() const;
    void setTabStrip(QWidget* tabs);

    // ---- the working picture
    // Shares the pixels; the physical size becomes the picture's size in
    // inches at screen resolution; the document commands are enabled.
    void setPicture(const QImage& picture);
    // No document: display emptied, document commands disabled.
    void showNoDocument();
    const QImage& picture() const;
    bool hasPicture() const;

    // ---- commands
    // A click on a toolbar button: the scale line and the crop rectangle go
    // and Copy waits for a new rectangle, then the command runs and the
    // scale box takes the focus.
    void clickToolbarButton(Command command);
    void setTool(Tool tool);
    Tool currentTool() const;
    // A document's own unit (a file's record, a tab selected): the size is
    // taken as it is, in that unit; the menus' checks follow.
    void setUnit(Unit unit);
    void setPrinterName(const QString& name);
    // The picture edits: what Undo and Redo can do for the selected
    // document, and whether an edit runs now.
    void setUndoRedo(bool canUndo, bool canRedo);
    void setEditRunning(bool running);
    void setPreviewShowing(bool on);
    // "+" and "-" typed anywhere in the window; true when it zoomed.
    bool handleZoomKey(QChar key);
    // One wheel message over the picture area.
    void wheelZoom(int rotation);

signals:
    void zoomChanged(int percent);
    void scaleChanged(float width, float height, Unit unit);
    void editMenuRequested(const QPoint& globalPos);
    void closeRequested();

private:
    void applySettings();
    void connectParts();
    void connectCommands();
    void syncZoomButtons();
    // Actions and controls as the command state says.
    void updateActions();
    bool zoomInputBlocked() const;

    CommandState m_commands;
    ScaleModel m_scaleModel;
    CommandActions* m_actions = nullptr;
    ViewToolBar* m_toolbar = nullptr;
    PictureView* m_picture = nullptr;
    ScaleController* m_scale = nullptr;
    PointerToolController* m_tools = nullptr;
    ZoomInputFilter* m_input = nullptr;
    bool m_preview = false;
};
