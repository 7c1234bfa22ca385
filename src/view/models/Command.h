#pragma once

// Every command of the main window. The toolbar and the menus show each
// through one QAction (CommandActions); CommandState says which are enabled
// and which are checked.
enum class Command {
    // The toolbar's buttons, left to right
    Open,
    Scan,
    Save,
    PrintNow, // every page at once on the current printer, without a dialog
    PrintCrop,
    PrintPreview,
    Copy,
    Paste,
    HandTool,
    ScaleTool,
    CropTool,
    Rescale,
    Notes,
    Airfoils,
    Zoom100,
    ZoomToWidth,
    ZoomToWindow,
    InsertPdfPage,
    // The zoom widget's minus and plus buttons and the View menu
    ZoomOut,
    ZoomIn,
    // Menu items only
    Close,
    CloseAll,
    SaveAs,
    SaveTiles,
    PrintSetup,
    Print, // the print dialog
    PrintCropMarks,
    PrintPageNumbers,
    SelectSource,    // the scanner or camera Scan uses
    OpenPdfInViewer, // the desktop's PDF viewer
    RecentFiles,
    Exit,
    SelectAll,
    Inches,
    Millimetres,
    LockScaling,
    ShowRulers,
    ShowCrosshairs,
    // The picture edits of the Edit menu (Rescale is on the toolbar too)
    Undo,
    Redo,
    Invert,
    Greyscale,
    Monochrome,
    BrightnessContrast,
    RotateClockwise,
    RotateCounterClockwise,
    Rotate180,
    RotateArbitrary,
    FlipHorizontal,
    FlipVertical,
    ImageResolution,
};

constexpr int CommandCount = static_cast<int>(Command::ImageResolution) + 1;

// All commands in declaration order, for loops over the enum.
inline constexpr Command commandAt(int index)
{
    return static_cast<Command>(index);
}
