/*
 * Builds one QAction per command from a compile-time table of captions, tool tips, icon names and
 * checkability, plus a shortcut switch, and stores each action at its command's index. The table
 * must list every command in enum order, which two static_asserts check. That way indexing by
 * command and looping by position reach the same action. After construction, updateActions copies
 * the enabled and checked states from a CommandState, and showScaleDirection swaps one icon.
 */
#include "view/widgets/CommandActions.h"

#include "view/models/CommandState.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

#include <iterator>

// The icons live in the library's resources, which a static library must
// register by hand.
static void initViewResources()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, so this helper sits outside the
    // anonymous one. Its argument is the base name of the library's resource file.
    Q_INIT_RESOURCE(view);
}

namespace {
// One row of kCommands. The tool tip and icon are tested by their first character, so an empty
// string means none.
struct Description {
    Command command;
    const char* caption; // the menu text, with its mnemonic
    const char* toolTip; // empty: none of its own
    const char* icon;    // file name in :/icons without ".svg"; empty: none
    bool checkable;
};

// Captions of commands the menus do not show yet are those of the menu
// items the toolbar buttons stand for.
constexpr Description kCommands[] = {
    {Command::Open, "&Open...", "Open", "Open", false},
    {Command::Scan, "S&can/Capture...", "Scan or Capture Image", "Scan", false},
    {Command::Save, "&Save", "Save", "Save", false},
    {Command::PrintNow, "Print", "Print", "Print", false},
    {Command::PrintCrop, "Crop and Print", "Crop and Print", "PrintCrop", false},
    {Command::PrintPreview, "Print Pre&view...", "Print Preview", "PrintPreview", false},
    {Command::Copy, "&Copy", "Copy", "Copy", false},
    {Command::Paste, "&Paste", "Paste", "Paste", false},
    {Command::HandTool, "Hand Tool", "Hand Tool", "Hand", true},
    {Command::ScaleTool, "Scale Tool", "Scale Tool", "Scale", true},
    {Command::CropTool, "Crop Tool", "Crop Tool", "Crop", true},
    {Command::Rescale, "Re&scale...", "Rescale", "Rescale", false},
    {Command::Notes, "&Notes...", "Notes", "Notes", false},
    {Command::Airfoils, "&Airfoils...", "Airfoils", "Airfoil", false},
    {Command::Zoom100, "Zoom to 100%", "Zoom to 100%", "Zoom100", false},
    {Command::ZoomToWidth, "Zoom to Width", "Zoom to Width", "FitWidth", false},
    {Command::ZoomToWindow, "Zoom to Window", "Zoom to Window", "Fit", false},
    {Command::InsertPdfPage, "&Insert PDF Page...", "Insert PDF Page", "InsertPDF", false},
    {Command::ZoomOut, "Zoom &Out                  -", "Zoom Out", "", false},
    {Command::ZoomIn, "Zoom &In                    +", "Zoom In", "", false},
    {Command::Close, "&Close", "", "", false},
    {Command::CloseAll, "Close &All", "", "", false},
    {Command::SaveAs, "&Save As...", "", "", false},
    {Command::SaveTiles, "Save &Tiles...", "", "", false},
    {Command::PrintSetup, "Print Set&up...", "", "", false},
    {Command::Print, "&Print...", "", "", false},
    {Command::PrintCropMarks, "Print Crop Marks", "", "", true},
    {Command::PrintPageNumbers, "Print Page Numbers", "", "", true},
    {Command::SelectSource, "Select &Source...", "", "", false},
    {Command::OpenPdfInViewer, "Open PDF in &Viewer", "", "", false},
    {Command::RecentFiles, "Recent Files...", "", "", false},
    {Command::Exit, "E&xit", "", "", false},
    {Command::SelectAll, "Select &All", "", "", false},
    {Command::Inches, "&Inches", "", "", true},
    {Command::Millimetres, "&Millimetres", "", "", true},
    {Command::LockScaling, "&Lock Scaling", "", "", true},
    {Command::ShowRulers, "Show &Rulers", "", "", true},
    {Command::ShowCrosshairs, "Show Crosshairs", "", "", true},
    {Command::Undo, "&Undo", "", "", false},
    {Command::Redo, "&Redo", "", "", false},
    {Command::Invert, "&Invert", "", "", false},
    {Command::Greyscale, "&Greyscale", "", "", false},
    {Command::Monochrome, "&Monochrome", "", "", false},
    {Command::BrightnessContrast, "&Brightness/Contrast...", "", "", false},
    {Command::RotateClockwise, "Rotate &90° CW", "", "", false},
    {Command::RotateCounterClockwise, "Rotate 9&0° CCW", "", "", false},
    {Command::Rotate180, "Rotate 1&80°", "", "", false},
    {Command::RotateArbitrary, "Rotate &Arbitrary...", "", "", false},
    {Command::FlipHorizontal, "Flip &Horizontal", "", "", false},
    {Command::FlipVertical, "Flip &Vertical", "", "", false},
    {Command::ImageResolution, "Image &Resolution...", "", "", false},
};
// A command added to the enum without a row, or a row too many, stops the build here.
static_assert(std::size(kCommands) == CommandCount, "every command has its description");

constexpr bool inCommandOrder()
{
    // Runs at compile time: entry i must be the command that commandAt(i) returns, for every i
    // below CommandCount.
    for (int i = 0; i < CommandCount; ++i)
        if (kCommands[i].command != commandAt(i))
            return false;
    return true;
}
static_assert(inCommandOrder(), "the descriptions follow the order of the enum");

QKeySequence shortcutFor(Command c)
{
    // Commands not listed get an empty key sequence, meaning no shortcut. Standard keys such as
    // QKeySequence::Open follow the platform's bindings; the others are fixed Ctrl combinations.
    switch (c) {
    case Command::Open: return QKeySequence::Open;
    case Command::Close: return QKeySequence(Qt::CTRL | Qt::Key_F4);
    case Command::SaveAs: return QKeySequence::SaveAs;
    case Command::Print: return QKeySequence::Print;
    case Command::Exit: return QKeySequence::Quit;
    case Command::SelectAll: return QKeySequence::SelectAll;
    case Command::LockScaling: return QKeySequence(Qt::CTRL | Qt::Key_L);
    case Command::Undo: return QKeySequence(Qt::CTRL | Qt::Key_Z);
    case Command::Redo: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    case Command::ImageResolution: return QKeySequence(Qt::CTRL | Qt::Key_I);
    case Command::Rescale: return QKeySequence(Qt::CTRL | Qt::Key_R);
    default: return QKeySequence();
    }
}

QIcon iconNamed(const char* name)
{
    // For example, "Open" becomes ":/icons/Open.svg".
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}
} // namespace

CommandActions::CommandActions(QObject* parent) : QObject(parent)
{
    // The resources are registered before any icon below is loaded from them.
    initViewResources();
    for (const Description& d : kCommands) {
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        if (*d.toolTip)
            a->setToolTip(QString::fromUtf8(d.toolTip));
        if (*d.icon)
            a->setIcon(iconNamed(d.icon));
        // The icons are the toolbar's; the menus show captions only.
        a->setIconVisibleInMenu(false);
        a->setCheckable(d.checkable);
        a->setShortcut(shortcutFor(d.command));
        // Stored by the command's enum value, which the order asserts make equal to its row index.
        m_actions[static_cast<size_t>(d.command)] = a;
    }
}

void CommandActions::updateActions(const CommandState& state)
{
    for (int i = 0; i < CommandCount; ++i) {
        const Command c = commandAt(i);
        QAction* a = m_actions[i];
        a->setEnabled(state.isEnabled(c));
        // Only checkable actions whose command CommandState::checkFollowsState accepts take their
        // check from the state. Other checkable actions keep their current check.
        if (a->isCheckable() && CommandState::checkFollowsState(c))
            a->setChecked(state.isChecked(c));
    }
    // Print's tool tip is replaced on every update, overriding the one from the table.
    action(Command::PrintNow)->setToolTip(state.printNowToolTip());
}

void CommandActions::showScaleDirection(QChar direction)
{
    // Any direction other than 'H' shows the RulerV icon.
    action(Command::ScaleTool)->setIcon(iconNamed(direction == QLatin1Char('H') ? "Scale" : "RulerV"));
}
