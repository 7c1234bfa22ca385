#pragma once
#include <QDialog>
#include <QIcon>
#include <QUrl>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

// The About window: name, version, disclaimer, the libraries and their
// versions, and the web site when one is set in the settings.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QString versionText() const;

    // The program's icon, for the windows and the About window.
    static QIcon programIcon();

private:
    QLabel* m_version = nullptr;
    QPlainTextEdit* m_disclaimer = nullptr;
    QTreeWidget* m_libraries = nullptr;
    QLabel* m_webSite = nullptr;
};
