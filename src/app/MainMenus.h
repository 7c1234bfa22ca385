#pragma once
#include <QList>
#include <QObject>

class CommandActions;
class QAction;
class QMenu;
class QMenuBar;
class QPoint;

// The main window's menus, made of the commands' actions, and the four
// recent-file entries of the File menu.
class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(QMenuBar* menuBar, CommandActions& actions, QObject* parent = nullptr);

    QMenu* fileMenu() const { return m_file; }
    QMenu* editMenu() const { return m_edit; }
    // A tab's context menu: the File menu's document commands.
    void execDocumentMenu(const QPoint& globalPos);

signals:
    void recentFileChosen(int number);

private:
    void buildFileMenu(QMenuBar* menuBar);
    void buildEditMenu(QMenuBar* menuBar);
    void buildViewMenu(QMenuBar* menuBar);
    void buildToolsMenu(QMenuBar* menuBar);
    void addDocumentCommands(QMenu* menu) const;
    void showRecentCaptions();

    CommandActions& m_actions;
    QMenu* m_file = nullptr;
    QMenu* m_edit = nullptr;
    QList<QAction*> m_recentEntries;
};
