/*
 * Builds the Help menu's actions and wires each one to a handler. m_openUrl starts as the desktop
 * URL opener and serves the manual, support and web-site pages, so setUrlOpener can swap it out.
 * refresh runs once at construction and again each time the menu is about to show, re-reading the
 * web addresses so the entries follow the settings. Windows opened from here are window-modal and
 * delete themselves on close; an update window's newerVersionAvailable is passed on through this
 * object's own signal to the update panel.
 */
#include "app/HelpMenu.h"

#include "app/AboutDialog.h"
#include "app/TipWindow.h"
#include "app/UpdateWindow.h"
#include "app/WebAddresses.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

// Parented to the menu, so this object is destroyed with it.
HelpMenu::HelpMenu(QMenu* menu, QWidget* window) : QObject(menu), m_window(window)
{
    // Set before any action is connected, since the support and web-site handlers call it.
    m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    m_contents = menu->addAction(QStringLiteral("&Contents..."));
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setShortcut(QKeySequence::HelpContents);
    connect(m_contents, &QAction::triggered, this, [this] { openManual(HelpLocator::ManualPage::Contents); });
    m_index = menu->addAction(QStringLiteral("&Index..."));
    m_index->setObjectName(QStringLiteral("helpIndex"));
    connect(m_index, &QAction::triggered, this, [this] { openManual(HelpLocator::ManualPage::Index); });
    m_tip = menu->addAction(QStringLiteral("&Tip of the Day"));
    m_tip->setObjectName(QStringLiteral("helpTipOfTheDay"));
    connect(m_tip, &QAction::triggered, this, &HelpMenu::showTipOfTheDay);
    menu->addSeparator();
    m_update = menu->addAction(QStringLiteral("Check for &Updates"));
    m_update->setObjectName(QStringLiteral("helpCheckForUpdates"));
    connect(m_update, &QAction::triggered, this, &HelpMenu::checkForUpdates);
    m_support = menu->addAction(QStringLiteral("Contact/Technical Support"));
    m_support->setObjectName(QStringLiteral("helpSupport"));
    connect(m_support, &QAction::triggered, this, [this] { m_openUrl(WebAddresses::support()); });
    m_webSite = menu->addAction(QStringLiteral("Mosarq on the &Web"));
    m_webSite->setObjectName(QStringLiteral("helpWebSite"));
    connect(m_webSite, &QAction::triggered, this, [this] { m_openUrl(WebAddresses::webSite()); });
    menu->addSeparator();
    m_about = menu->addAction(QStringLiteral("&About Mosarq"));
    m_about->setObjectName(QStringLiteral("helpAbout"));
    // AboutRole lets Qt move the entry to the platform's application menu where there is one.
    m_about->setMenuRole(QAction::AboutRole);
    connect(m_about, &QAction::triggered, this, &HelpMenu::showAbout);

    // Addresses may change in the settings file while the program runs.
    connect(menu, &QMenu::aboutToShow, this, &HelpMenu::refresh);
    // Run once now so entries and their shortcuts have the right state before the menu first
    // opens.
    refresh();
}

void HelpMenu::refresh()
{
    const bool canCheck = !WebAddresses::updateCheck().isEmpty();
    m_update->setEnabled(canCheck);
    // Without an address the entry stays visible but disabled, and its caption says why.
    m_update->setText(canCheck ? QStringLiteral("Check for &Updates")
                               : QStringLiteral("Check for Updates (no update address set)"));
    m_support->setVisible(!WebAddresses::support().isEmpty());
    m_webSite->setVisible(!WebAddresses::webSite().isEmpty());
}

QLabel* HelpMenu::createUpdatePanel(QWidget* parent)
{
    auto* panel = new QLabel(QStringLiteral("<a href=\"#update\">New version available. Click here to update.</a>"),
                             parent);
    panel->setObjectName(QStringLiteral("updatePanel"));
    panel->setTextFormat(Qt::RichText);
    panel->hide();
    // The panel shows only when this object signals a newer version, which it forwards from an
    // update window.
    connect(this, &HelpMenu::newerVersionAvailable, panel, &QWidget::show);
    // A click hides the panel; it comes back only if the new check signals a newer version again.
    connect(panel, &QLabel::linkActivated, this, [this, panel] {
        panel->hide();
        checkForUpdates();
    });
    return panel;
}

void HelpMenu::openManual(HelpLocator::ManualPage page)
{
    // A fresh locator on each call finds a manual installed after the program started.
    const HelpLocator locator;
    const QString path = locator.manualPage(page);
    // With no manual found, the message names the manual folder inside the data folder.
    if (path.isEmpty()) {
        QMessageBox::warning(m_window, QStringLiteral("Mosarq Help"),
                             QStringLiteral("The manual was not found. It belongs in the folder %1.")
                                 .arg(locator.dataFolder() + QStringLiteral("/manual")));
        return;
    }
    // When the opener reports failure, the user is shown the file's path to open by hand.
    if (!m_openUrl(QUrl::fromLocalFile(path)))
        QMessageBox::information(m_window, QStringLiteral("Mosarq Help"),
                                 QStringLiteral("No web browser could be started for the manual. Open this file "
                                                "in your browser:\n%1")
                                     .arg(path));
}

void HelpMenu::showTipOfTheDay()
{
    auto* tip = new TipWindow(m_window);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->setWindowModality(Qt::WindowModal);
    tip->show();
}

void HelpMenu::checkForUpdates()
{
    const QUrl page = WebAddresses::updateCheck();
    // The update panel's link can reach here even when the menu entry is disabled, so an empty
    // address is checked again.
    if (page.isEmpty())
        return;
    auto* window = new UpdateWindow(page, m_window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::WindowModal);
    connect(window, &UpdateWindow::newerVersionAvailable, this, &HelpMenu::newerVersionAvailable);
    window->show();
}

void HelpMenu::showAbout()
{
    auto* about = new AboutDialog(m_window);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::WindowModal);
    about->show();
}
