/*
 * Answers the window's enabled and checked queries from a few flags the window sets as documents
 * open, tools change and edits run. m_pressed, indexed by enum value, stores the tool and zoom
 * buttons' checks, while the two unit commands read m_unit instead.
 */
#include "view/models/CommandState.h"

namespace {
// Position of a command in m_pressed, which is the enum's declaration order counted from zero.
int index(Command c)
{
    return static_cast<int>(c);
}
} // namespace

// Commands not listed fall to the default and need only an open document, among them Save, the
// print commands, the zoom commands and toggles such as Show Crosshairs and Print Crop Marks.
bool CommandState::isEnabled(Command c) const
{
    switch (c) {
    case Command::Open:
    case Command::Scan:
    case Command::Paste:
    case Command::Airfoils:
    case Command::InsertPdfPage:
    case Command::SelectSource:
    case Command::OpenPdfInViewer:
    case Command::RecentFiles:
    case Command::Exit:
    case Command::Inches:
    case Command::Millimetres:
    case Command::LockScaling:
    case Command::ShowRulers:
        return true;
    case Command::Copy:
        return m_document && m_cropRect;
    case Command::Undo:
        return m_document && m_canUndo && !m_editRunning;
    case Command::Redo:
        return m_document && m_canRedo && !m_editRunning;
    case Command::Rescale:
    case Command::Invert:
    case Command::Greyscale:
    case Command::Monochrome:
    case Command::BrightnessContrast:
    case Command::RotateClockwise:
    case Command::RotateCounterClockwise:
    case Command::Rotate180:
    case Command::RotateArbitrary:
    case Command::FlipHorizontal:
    case Command::FlipVertical:
    case Command::ImageResolution:
        return m_document && !m_editRunning;
    default:
        return m_document;
    }
}

bool CommandState::checkFollowsState(Command c)
{
    switch (c) {
    case Command::HandTool:
    case Command::ScaleTool:
    case Command::CropTool:
    case Command::Zoom100:
    case Command::ZoomToWidth:
    case Command::ZoomToWindow:
    case Command::Inches:
    case Command::Millimetres:
        return true;
    default:
        return false;
    }
}

// Inches and Millimetres read the unit, so exactly one of them is checked; every other command
// reads m_pressed, which is only ever set for the three tools and three zoom buttons.
bool CommandState::isChecked(Command c) const
{
    if (c == Command::Inches)
        return m_unit == Unit::Inch;
    if (c == Command::Millimetres)
        return m_unit == Unit::Millimetre;
    return m_pressed[index(c)];
}

void CommandState::enableDocumentCommands()
{
    m_document = true;
}

void CommandState::disableDocumentCommands()
{
    m_document = false;
    // Clearing the flag keeps Copy disabled after a new document opens until
    // setCropRectReady(true) is called again.
    m_cropRect = false;
    for (Command c : {Command::HandTool, Command::ScaleTool, Command::Zoom100, Command::ZoomToWidth,
                      Command::ZoomToWindow})
        m_pressed[index(c)] = false;
}

void CommandState::selectTool(Tool tool)
{
    m_pressed[index(Command::HandTool)] = tool == Tool::Hand;
    m_pressed[index(Command::ScaleTool)] = tool == Tool::Scale;
    m_pressed[index(Command::CropTool)] = tool == Tool::Crop;
}

void CommandState::setZoomButtons(bool zoom100, bool toWidth, bool toWindow)
{
    m_pressed[index(Command::Zoom100)] = zoom100;
    m_pressed[index(Command::ZoomToWidth)] = toWidth;
    m_pressed[index(Command::ZoomToWindow)] = toWindow;
}

QString CommandState::printNowToolTip() const
{
    if (!m_document || m_printer.isEmpty())
        return QStringLiteral("Print");
    return QStringLiteral("Print (") + m_printer + QLatin1Char(')');
}
