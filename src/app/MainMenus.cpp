/*
 * Builds the File, Edit, View and Tools menus from the shared CommandActions, so each command's
 * single QAction, with its one enabled and checked state, appears wherever it is listed. The
 * document commands live in one table that fills both the File menu and a tab's popup menu. The
 * recent-file entries are plain actions made here that emit recentFileChosen with their 1-based
 * number, and their captions are read again from the stored list each time the File menu opens.
 */
#include "app/MainMenus.h"

#include "core/RecentFiles.h"
#include "view/widgets/CommandActions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <optional>

MainMenus::MainMenus(QMenuBar* menuBar, CommandActions& actions, QObject* parent)
    : QObject(parent), m_actions(actions)
{
    // The style sheet is set on the menu bar alone, so it colours only the bar.
    menuBar->setStyleSheet(QStringLiteral("QMenuBar { background-color: rgb(160, 191, 245); }"));
    buildFileMenu(menuBar);
    buildEditMenu(menuBar);
    buildViewMenu(menuBar);
    buildToolsMenu(menuBar);
}

namespace {
// The File menu's document commands, also a tab's context menu; a null
// stands for a separator.
const std::optional<Command> kDocumentCommands[] = {
    Command::Close,
    Command::CloseAll,
    std::nullopt,
    Command::SaveAs,
    Command::SaveTiles,
    std::nullopt,
    Command::PrintSetup,
    Command::PrintPreview,
    Command::Print,
    Command::PrintCropMarks,
    Command::PrintPageNumbers,
};
} // namespace

void MainMenus::addDocumentCommands(QMenu* menu) const
{
    // Each empty slot becomes a separator; changing the table changes the File menu and the tab
    // menu alike.
    for (const std::optional<Command>& c : kDocumentCommands) {
        if (c)
            menu->addAction(m_actions.action(*c));
        else
            menu->addSeparator();
    }
}

void MainMenus::buildFileMenu(QMenuBar* menuBar)
{
    m_file = menuBar->addMenu(QStringLiteral("&File"));
    m_file->setObjectName(QStringLiteral("fileMenu"));
    m_file->addAction(m_actions.action(Command::Open));
    m_file->addAction(m_actions.action(Command::InsertPdfPage));
    m_file->addAction(m_actions.action(Command::OpenPdfInViewer));
    QMenu* scanner = m_file->addMenu(QStringLiteral("Scanner or &Camera"));
    scanner->setObjectName(QStringLiteral("scannerMenu"));
    scanner->addAction(m_actions.action(Command::Scan));
    scanner->addAction(m_actions.action(Command::SelectSource));
    addDocumentCommands(m_file);
    m_file->addSeparator();
    // Count entries numbered 1 to Count; each shows only its number until the menu first opens and
    // showRecentCaptions fills it in.
    for (int i = 1; i <= RecentFiles::Count; ++i) {
        QAction* a = m_file->addAction(QString::number(i) + QLatin1Char(' '));
        // i is captured by value, so each entry emits its own number.
        connect(a, &QAction::triggered, this, [this, i] { emit recentFileChosen(i); });
        m_recentEntries.append(a);
    }
    // The Recent Files command comes after the numbered entries, below them in the menu.
    m_file->addAction(m_actions.action(Command::RecentFiles));
    m_file->addSeparator();
    m_file->addAction(m_actions.action(Command::Exit));
    // Recent-file captions come from the settings each time the menu opens.
    connect(m_file, &QMenu::aboutToShow, this, &MainMenus::showRecentCaptions);
}

void MainMenus::buildEditMenu(QMenuBar* menuBar)
{
    m_edit = menuBar->addMenu(QStringLiteral("&Edit"));
    m_edit->setObjectName(QStringLiteral("editMenu"));
    m_edit->addAction(m_actions.action(Command::Undo));
    m_edit->addAction(m_actions.action(Command::Redo));
    m_edit->addSeparator();
    m_edit->addAction(m_actions.action(Command::SelectAll));
    m_edit->addSeparator();
    QMenu* format = m_edit->addMenu(QStringLiteral("&Format"));
    format->addAction(m_actions.action(Command::Inches));
    format->addAction(m_actions.action(Command::Millimetres));
    m_edit->addAction(m_actions.action(Command::LockScaling));
    m_edit->addSeparator();
    m_edit->addAction(m_actions.action(Command::Invert));
    QMenu* mode = m_edit->addMenu(QStringLiteral("&Mode"));
    mode->addAction(m_actions.action(Command::Greyscale));
    mode->addAction(m_actions.action(Command::Monochrome));
    m_edit->addAction(m_actions.action(Command::BrightnessContrast));
    m_edit->addSeparator();
    // The loop's order is the order of the entries in the menu.
    for (Command c : {Command::RotateClockwise, Command::RotateCounterClockwise, Command::Rotate180,
                      Command::RotateArbitrary, Command::FlipHorizontal, Command::FlipVertical})
        m_edit->addAction(m_actions.action(c));
    m_edit->addSeparator();
    m_edit->addAction(m_actions.action(Command::ImageResolution));
    m_edit->addAction(m_actions.action(Command::Rescale));
    m_edit->addSeparator();
    m_edit->addAction(m_actions.action(Command::Notes));
}

void MainMenus::buildViewMenu(QMenuBar* menuBar)
{
    QMenu* view = menuBar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("viewMenu"));
    // The zoom commands appear in the order listed here.
    for (Command c : {Command::ZoomIn, Command::ZoomOut, Command::Zoom100, Command::ZoomToWidth, Command::ZoomToWindow})
        view->addAction(m_actions.action(c));
    view->addSeparator();
    view->addAction(m_actions.action(Command::ShowRulers));
    view->addAction(m_actions.action(Command::ShowCrosshairs));
}

void MainMenus::buildToolsMenu(QMenuBar* menuBar)
{
    QMenu* tools = menuBar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("toolsMenu"));
    tools->addAction(m_actions.action(Command::Airfoils));
}

void MainMenus::showRecentCaptions()
{
    const RecentFiles recent = RecentFiles::load();
    // Entry index i shows caption(i + 1): m_recentEntries[0] gets caption(1), the newest file.
    for (int i = 0; i < m_recentEntries.size(); ++i)
        m_recentEntries[i]->setText(recent.caption(i + 1));
}

void MainMenus::execDocumentMenu(const QPoint& globalPos)
{
    // A local menu: exec blocks until it closes, and the shared actions outlive it because adding
    // an existing QAction does not give the menu ownership.
    QMenu menu;
    addDocumentCommands(&menu);
    menu.exec(globalPos);
}
