/*
 * Shows the update check as a dialog: the first show starts an UpdateCheck under a busy cursor,
 * and its finished signal lands in showResult. A failure is reported and closes the dialog, and an
 * up-to-date answer shows the message and turns Cancel into Close. A newer version reveals Update,
 * which validates the download address, asks for confirmation and opens the browser. Questions,
 * error boxes and URL opening all go through the three function members set in the constructor.
 */
#include "app/UpdateWindow.h"

#include "core/Version.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

UpdateWindow::UpdateWindow(const QUrl& checkPage, QWidget* parent) : QDialog(parent), m_checkPage(checkPage)
{
    setObjectName(QStringLiteral("UpdateWindow"));
    setWindowTitle(QStringLiteral("Check for Updates"));

    m_caption = new QLabel(QStringLiteral("Asking the update server about Mosarq %1...").arg(Version::Text), this);
    m_caption->setObjectName(QStringLiteral("caption"));
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setReadOnly(true);
    m_message->setMinimumSize(420, 140);

    m_update = new QPushButton(QStringLiteral("&Update"), this);
    m_update->setObjectName(QStringLiteral("update"));
    m_updateLabel = new QLabel(QStringLiteral("Opens the download page in your web browser."), this);
    // Update and its label stay hidden until a newer version is reported.
    m_update->hide();
    m_updateLabel->hide();
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    connect(m_update, &QPushButton::clicked, this, [this] {
        // The dialog closes only when the page was handed to the browser; a refused address or a
        // cancelled question keeps it open.
        if (openUpdatePage())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_update);
    buttons->addWidget(m_updateLabel, 1);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);

    m_confirm = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Update"), question, QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
    };
    m_openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    m_reportError = [this](const QString& text) { QMessageBox::critical(this, QStringLiteral("Update"), text); };

    connect(&m_check, &UpdateCheck::finished, this, &UpdateWindow::showResult);
}

void UpdateWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show starts a check; showing the dialog again keeps the earlier result.
    if (m_started)
        return;
    m_started = true;
    setCursor(Qt::BusyCursor);
    m_check.start(m_checkPage);
}

void UpdateWindow::showResult(const UpdateCheck::Result& result)
{
    unsetCursor();
    if (result.outcome == UpdateCheck::Outcome::Failed) {
        m_reportError(result.message);
        // With the default hook the error box blocks until dismissed, and only then is the dialog
        // rejected.
        reject();
        return;
    }
    m_message->setPlainText(result.message);
    // Kept for openUpdatePage; the address is validated only when Update is pressed.
    m_updatePath = result.updatePath;
    if (result.outcome == UpdateCheck::Outcome::UpToDate) {
        m_caption->setText(QStringLiteral("Your version of Mosarq is up to date."));
        m_update->hide();
        m_updateLabel->hide();
        m_cancel->setText(QStringLiteral("&Close"));
    } else {
        m_caption->setText(QStringLiteral("There is a newer version of Mosarq available!"));
        m_update->show();
        m_updateLabel->show();
        m_update->setDefault(true);
        emit newerVersionAvailable();
    }
}

bool UpdateWindow::openUpdatePage()
{
    QString why;
    const QUrl page = UpdateCheck::updatePageUrl(m_updatePath, &why);
    if (page.isEmpty()) {
        m_reportError(why);
        return false;
    }
    // The question shows the parsed address rather than the raw path, so the user sees what will
    // actually be opened.
    if (!m_confirm(QStringLiteral("Mosarq will open the download page in your web browser:\n%1")
                       .arg(page.toDisplayString())))
        return false;
    return m_openUrl(page);
}
