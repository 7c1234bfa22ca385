#pragma once
#include "app/HelpLocator.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QUrl;
class QWidget;

// The Help menu's entries and what they do: the manual's contents and
// index, tip of the day, the update check, support and web-site pages
// (shown only when their addresses are set) and About.
class HelpMenu : public QObject
{
    Q_OBJECT
public:
    // Adds the entries to menu; windows open over window.
    HelpMenu(QMenu* menu, QWidget* window);

    QAction* contentsAction() const { return m_contents; }
    QAction* indexAction() const { return m_index; }
    QAction* tipAction() const { return m_tip; }
    QAction* updateAction() const { return m_update; }
    QAction* supportAction() const { return m_support; }
    QAction* webSiteAction() const { return m_webSite; }
    QAction* aboutAction() const { return m_about; }

    // Shows, hides and names the entries after the addresses in the settings.
    void refresh();

    void openManual(HelpLocator::ManualPage page);
    void showTipOfTheDay();
    void checkForUpdates();
    void showAbout();

    // The status-bar panel "New version available. Click here to update.":
    // hidden until an update check finds a newer version; a click hides it
    // and checks again.
    QLabel* createUpdatePanel(QWidget* parent);

    // Replaces the browser for tests.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }

signals:
    // The last update check found a newer version.
    void newerVersionAvailable();

private:
    QPointer<QWidget> m_window;
    QAction* m_contents = nullptr;
    QAction* m_index = nullptr;
    QAction* m_tip = nullptr;
    QAction* m_update = nullptr;
    QAction* m_support = nullptr;
    QAction* m_webSite = nullptr;
    QAction* m_about = nullptr;
    std::function<bool(const QUrl&)> m_openUrl;
};
