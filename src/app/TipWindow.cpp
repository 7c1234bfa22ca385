/*
 * Lays out the tip-of-the-day dialog around a TipOfTheDay: a panel with a heading and the tip
 * label, the start-up checkbox, Next Tip and Close. The constructor loads the tips and shows the
 * first one, and Next Tip asks the model for another before refreshing the label.
 * scheduleAtStartup creates the window hidden and shows it later only if the main window still
 * exists and is visible.
 */
#include "app/TipWindow.h"

#include "app/HelpLocator.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TipWindow::TipWindow(QWidget* parent, const QString& tipsPath, std::function<double()> random)
    : QDialog(parent), m_tips(std::move(random))
{
    setObjectName(QStringLiteral("TipWindow"));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    auto* heading = new QLabel(QStringLiteral("Did you know..."), this);
    QFont f = heading->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    heading->setFont(f);

    m_tipText = new QLabel(this);
    m_tipText->setObjectName(QStringLiteral("tipText"));
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so a tip line is never read as markup.
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_tipText->setMinimumSize(380, 120);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setBackgroundRole(QPalette::Base);
    panel->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(heading);
    panelLayout->addWidget(m_tipText, 1);

    m_showAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    m_showAtStartup->setObjectName(QStringLiteral("showAtStartup"));
    m_showAtStartup->setChecked(TipOfTheDay::showAtStartup());
    // Only clicks write the setting, because clicked is not emitted by setChecked, so the
    // programmatic check at start-up leaves the settings untouched.
    connect(m_showAtStartup, &QCheckBox::clicked, this, [](bool on) { TipOfTheDay::setShowAtStartup(on); });

    m_nextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    m_nextTip->setObjectName(QStringLiteral("nextTip"));
    connect(m_nextTip, &QPushButton::clicked, this, [this] {
        m_tips.nextTip();
        showCurrentTip();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(m_nextTip, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_showAtStartup);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(bottom);

    // An empty path falls back to the help folder's tips file, and a failed load still shows text:
    // the missing-file explanation.
    m_tips.loadTips(tipsPath.isEmpty() ? HelpLocator().tipsFile() : tipsPath);
    showCurrentTip();
}

QString TipWindow::shownText() const
{
    return m_tipText->text();
}

void TipWindow::showCurrentTip()
{
    m_tipText->setText(m_tips.text());
}

TipWindow* TipWindow::scheduleAtStartup(QWidget* mainWindow, int delayMs)
{
    if (!TipOfTheDay::showAtStartup())
        return nullptr;
    auto* tip = new TipWindow(mainWindow);
    tip->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> main = mainWindow;
    // The timer is bound to the window, so if the window is destroyed first the lambda never runs;
    // the QPointer becomes null if the main window is deleted meanwhile, and the unshown window is
    // then discarded.
    QTimer::singleShot(delayMs, tip, [tip, main] {
        if (main && main->isVisible()) {
            // Reaching here means the settings asked for tips, so the box is shown checked.
            tip->m_showAtStartup->setChecked(true);
            tip->setWindowModality(Qt::WindowModal);
            tip->show();
        } else {
            tip->deleteLater();
        }
    });
    return tip;
}
