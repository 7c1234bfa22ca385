#pragma once
#include "airfoil/NacaCodeEntry.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;

// Picks a series on a tab and takes a section code, with the code box's
// key rules (NacaCodeEntry). Accepted only with a code long enough.
class NacaDialog : public QDialog {
    Q_OBJECT
public:
    explicit NacaDialog(QWidget* parent = nullptr);

    QString seriesKey() const { return m_entry.seriesKey(); }
    QString code() const { return m_entry.code(); }

    QTabBar* tabs() const { return m_tabs; }
    QLineEdit* codeBox() const { return m_code; }
    QPlainTextEdit* descriptionBox() const { return m_description; }
    QLabel* titleLabel() const { return m_title; }

    // Replaces the message box of a code too short (tests).
    std::function<void(const QString& text)> showMessage;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectSeries(int index);
    void showCode();

    NacaCodeEntry m_entry;
    QTabBar* m_tabs = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_code = nullptr;
    QPlainTextEdit* m_description = nullptr;
};
