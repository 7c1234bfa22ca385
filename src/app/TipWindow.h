#pragma once
#include "app/TipOfTheDay.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The tip-of-the-day window: a random tip, "&Next Tip" and the start-up
// choice, which is written to the settings at every click.
class TipWindow : public QDialog
{
    Q_OBJECT
public:
    // Reads the tips from tipsPath (HelpLocator::tipsFile() when empty).
    explicit TipWindow(QWidget* parent = nullptr, const QString& tipsPath = QString(),
                       std::function<double()> random = {});

    // At start-up: when the settings ask for tips, makes the window (not
    // shown) and, after delayMs, shows it modally over mainWindow if that
    // is visible, else discards it. Returns the window, or nullptr when the
    // settings say no.
    static TipWindow* scheduleAtStartup(QWidget* mainWindow, int delayMs = 500);

    const TipOfTheDay& tips() const { return m_tips; }
    QString shownText() const;

private:
    void showCurrentTip();

    TipOfTheDay m_tips;
    QLabel* m_tipText = nullptr;
    QCheckBox* m_showAtStartup = nullptr;
    QPushButton* m_nextTip = nullptr;
};
