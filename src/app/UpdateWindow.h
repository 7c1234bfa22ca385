#pragma once
#include "app/UpdateCheck.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The update window: checks when it is shown, then says whether this
// version is current, with the server's message. "&Update" opens the
// download page in the browser (https only); the program never downloads
// or runs anything itself.
class UpdateWindow : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateWindow(const QUrl& checkPage, QWidget* parent = nullptr);

    UpdateCheck& check() { return m_check; }
    // Replace the questions and the browser for tests.
    void setConfirm(std::function<bool(const QString&)> confirm) { m_confirm = std::move(confirm); }
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    void setErrorReporter(std::function<void(const QString&)> report) { m_reportError = std::move(report); }

    // Opens the update path the server named; false when it was refused or
    // the user cancelled.
    bool openUpdatePage();

signals:
    void newerVersionAvailable();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showResult(const UpdateCheck::Result& result);

    UpdateCheck m_check;
    QUrl m_checkPage;
    bool m_started = false;
    QString m_updatePath;
    QLabel* m_caption = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPushButton* m_update = nullptr;
    QLabel* m_updateLabel = nullptr;
    QPushButton* m_cancel = nullptr;
    std::function<bool(const QString&)> m_confirm;
    std::function<bool(const QUrl&)> m_openUrl;
    std::function<void(const QString&)> m_reportError;
};
