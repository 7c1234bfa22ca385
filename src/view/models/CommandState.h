#pragma once
#include "core/Units.h"
#include "view/models/Command.h"
#include "view/models/PointerTools.h"

#include <QString>

#include <array>

// Which commands are enabled and which are checked, and the state of the
// picture area's own controls that follow the same rules. Holds no widgets:
// CommandActions and the view apply it.
class CommandState {
public:
    using Tool = PointerTools::Tool;

    bool isEnabled(Command c) const;
    // Whether the state decides the check of a command: the tools, the zoom
    // buttons and the units do; toggles such as Show Rulers keep their own.
    static bool checkFollowsState(Command c);
    bool isChecked(Command c) const;

    // A document is open: the commands that need one are enabled. Without
    // a document the Hand and Scale tools and the zoom buttons are released
    // (the Crop tool keeps its look) and Copy waits for a new rectangle.
    void enableDocumentCommands();
    void disableDocumentCommands();
    bool hasDocument() const { return m_document; }

    // The zoom widget, the scroll bars, the corner box and the scale label
    // (a click on it or on the unit box switches the unit) go with the
    // document commands.
    bool zoomControlsEnabled() const { return m_document; }
    bool scrollBarsVisible() const { return m_document; }
    bool scaleLabelEnabled() const { return m_document; }
    // The scale box likewise, but not while Lock Scaling is on.
    bool scaleEditEnabled() const { return m_document && !m_lockScaling; }
    void setLockScaling(bool on) { m_lockScaling = on; }

    // Copy needs a crop rectangle: the Crop tool's mouse-up enables it, any
    // toolbar click and any zoom change disable it again. (The crop menu
    // items will follow the same rectangle.)
    void setCropRectReady(bool ready) { m_cropRect = ready; }

    // Undo and Redo follow the selected document's history; the picture
    // edits wait while one runs.
    void setUndoRedo(bool canUndo, bool canRedo)
    {
        m_canUndo = canUndo;
        m_canRedo = canRedo;
    }
    void setEditRunning(bool running) { m_editRunning = running; }

    void selectTool(Tool tool);
    void setZoomButtons(bool zoom100, bool toWidth, bool toWindow);
    void setUnit(Unit unit) { m_unit = unit; }

    // "Print" without a document or printer, "Print (" + printer + ")" with.
    void setPrinterName(const QString& name) { m_printer = name; }
    QString printNowToolTip() const;

private:
    bool m_document = false;
    bool m_lockScaling = false;
    bool m_cropRect = false;
    bool m_canUndo = false;
    bool m_canRedo = false;
    bool m_editRunning = false;
    Unit m_unit = Unit::Inch;
    QString m_printer;
    std::array<bool, CommandCount> m_pressed{}; // tools and zoom buttons
};
