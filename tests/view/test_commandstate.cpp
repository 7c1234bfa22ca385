/*
 * Checks CommandState, which decides for each Command whether it is enabled or checked, and how
 * the zoom, scroll, scale and print controls look. The tests cover a document being opened and
 * closed, edits running, tools and zoom buttons being picked, and the crop rectangle coming and
 * going. The expected lists are compared in commandAt order, so kWithoutDocument must follow that
 * order.
 */
#include "view/models/CommandState.h"

#include <gtest/gtest.h>

namespace {
// Walks every command index in order, so the result can be compared with an ordered list.
QList<Command> enabled(const CommandState& s)
{
    QList<Command> list;
    for (int i = 0; i < CommandCount; ++i)
        if (s.isEnabled(commandAt(i)))
            list << commandAt(i);
    return list;
}

const QList<Command> kWithoutDocument = {Command::Open,   Command::Scan,        Command::Paste,
                                         Command::Airfoils, Command::InsertPdfPage, Command::SelectSource,
                                         Command::OpenPdfInViewer, Command::RecentFiles, Command::Exit,
                                         Command::Inches, Command::Millimetres, Command::LockScaling,
                                         Command::ShowRulers};
} // namespace

TEST(CommandState, DocumentCommandsComeAndGoWithTheDocuments)
{
    CommandState s;
    EXPECT_EQ(enabled(s), kWithoutDocument);
    EXPECT_FALSE(s.zoomControlsEnabled() || s.scrollBarsVisible() || s.scaleLabelEnabled() || s.scaleEditEnabled());

    s.enableDocumentCommands();
    // Copy waits for a rectangle, Undo and Redo for an edit.
    const QList<Command> waiting = {Command::Copy, Command::Undo, Command::Redo};
    // With a document, every command except the three waiting ones is enabled.
    for (int i = 0; i < CommandCount; ++i)
        EXPECT_EQ(s.isEnabled(commandAt(i)), !waiting.contains(commandAt(i))) << i;
    EXPECT_TRUE(s.zoomControlsEnabled() && s.scrollBarsVisible() && s.scaleLabelEnabled() && s.scaleEditEnabled());

    s.setCropRectReady(true);
    s.selectTool(CommandState::Tool::Crop);
    s.setZoomButtons(false, true, false);
    // Closing the documents is expected to drop the crop rectangle set above, so Copy cannot come
    // back with the next document.
    s.disableDocumentCommands();
    EXPECT_EQ(enabled(s), kWithoutDocument);
    // Hand, Scale and the zoom buttons are released; the Crop tool keeps its look.
    EXPECT_TRUE(s.isChecked(Command::CropTool));
    EXPECT_FALSE(s.isChecked(Command::ZoomToWidth));
    // The next document does not bring Copy back.
    s.enableDocumentCommands();
    EXPECT_FALSE(s.isEnabled(Command::Copy));
}

TEST(CommandState, UndoRedoAndPictureEditsWhileOneRuns)
{
    CommandState s;
    // Undo and redo availability given before any document only shows once document commands are
    // enabled.
    s.setUndoRedo(true, false);
    EXPECT_FALSE(s.isEnabled(Command::Undo)); // no document
    s.enableDocumentCommands();
    EXPECT_TRUE(s.isEnabled(Command::Undo));
    EXPECT_FALSE(s.isEnabled(Command::Redo));
    // While an edit runs, the edits and the history wait; the rest does not.
    s.setEditRunning(true);
    for (Command c : {Command::Undo, Command::Invert, Command::RotateArbitrary, Command::ImageResolution,
                      Command::Rescale})
        EXPECT_FALSE(s.isEnabled(c)) << int(c);
    // Saving is not a picture edit, so it stays available while an edit runs.
    EXPECT_TRUE(s.isEnabled(Command::SaveAs));
    s.setEditRunning(false);
    EXPECT_TRUE(s.isEnabled(Command::Invert));
}

TEST(CommandState, CopyFollowsTheCropRectangle)
{
    CommandState s;
    s.setCropRectReady(true);
    // A rectangle reported before a document has no effect and must be reported again after
    // enableDocumentCommands.
    EXPECT_FALSE(s.isEnabled(Command::Copy)); // no document, no rectangle to copy
    s.enableDocumentCommands();
    s.setCropRectReady(true);
    EXPECT_TRUE(s.isEnabled(Command::Copy));
    s.setCropRectReady(false);
    EXPECT_FALSE(s.isEnabled(Command::Copy));
}

TEST(CommandState, ChecksOfToolsZoomButtonsAndUnits)
{
    CommandState s;
    s.selectTool(CommandState::Tool::Hand);
    s.selectTool(CommandState::Tool::Scale);
    // Hand and Scale share one group, so picking Scale unchecks Hand.
    EXPECT_FALSE(s.isChecked(Command::HandTool));
    EXPECT_TRUE(s.isChecked(Command::ScaleTool));
    s.setZoomButtons(true, false, false);
    EXPECT_TRUE(s.isChecked(Command::Zoom100));
    EXPECT_TRUE(s.isChecked(Command::ScaleTool)); // the groups are separate

    // The two units form a separate group in which only one can be checked.
    s.setUnit(Unit::Millimetre);
    EXPECT_TRUE(s.isChecked(Command::Millimetres));
    EXPECT_FALSE(s.isChecked(Command::Inches));

    // Toggles keep their own check.
    EXPECT_FALSE(CommandState::checkFollowsState(Command::ShowRulers));
    EXPECT_FALSE(CommandState::checkFollowsState(Command::LockScaling));
    // The units take their check from the state, while the two toggles manage their own.
    EXPECT_TRUE(CommandState::checkFollowsState(Command::Inches));
}

TEST(CommandState, LockScalingDisablesOnlyTheScaleBox)
{
    CommandState s;
    s.enableDocumentCommands();
    s.setLockScaling(true);
    EXPECT_FALSE(s.scaleEditEnabled());
    EXPECT_TRUE(s.scaleLabelEnabled()); // the unit still switches
    s.setLockScaling(false);
    EXPECT_TRUE(s.scaleEditEnabled());
}

TEST(CommandState, PrintToolTipNamesThePrinterWithADocument)
{
    CommandState s;
    s.setPrinterName(QStringLiteral("MosarqPDF"));
    // Without a document the tooltip leaves the printer out, and an empty name also gives plain
    // Print.
    EXPECT_EQ(s.printNowToolTip(), QStringLiteral("Print"));
    s.enableDocumentCommands();
    EXPECT_EQ(s.printNowToolTip(), QStringLiteral("Print (MosarqPDF)"));
    s.setPrinterName(QString());
    EXPECT_EQ(s.printNowToolTip(), QStringLiteral("Print"));
}
