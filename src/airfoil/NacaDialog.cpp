/*
 * Wraps NacaCodeEntry in a dialog: a tab bar of the six series, a bold title, the code box and a
 * read-only description. Keys typed in the code box never reach it directly; the event filter
 * hands each press and release to the entry and then rewrites the box from the entry's code, so
 * the box always shows the entry's state with the caret at the end. Changing tabs resets the entry
 * and refreshes the title, description and box, and OK closes the dialog only when the entry
 * accepts the code.
 */
#include "airfoil/NacaDialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QVBoxLayout>

NacaDialog::NacaDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Generate NACA Airfoil"));
    m_tabs = new QTabBar(this);
    for (int i = 0; i < NacaCodeEntry::SeriesCount; ++i)
        m_tabs->addTab(NacaCodeEntry::caption(i));
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_code = new QLineEdit(this);
    m_code->setContextMenuPolicy(Qt::NoContextMenu);  // typed only, through the key rules
    m_code->installEventFilter(this);
    m_description = new QPlainTextEdit(this);
    m_description->setReadOnly(true);
    m_description->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NacaDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NacaDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_title);
    layout->addWidget(m_code);
    layout->addWidget(m_description, 1);
    layout->addWidget(buttons);
    resize(580, 320);

    connect(m_tabs, &QTabBar::currentChanged, this, &NacaDialog::selectSeries);
    // The tabs are added before currentChanged is connected, so the first tab is set up by hand
    // here.
    selectSeries(0);
}

void NacaDialog::selectSeries(int index)
{
    m_entry.selectTab(index);
    m_title->setText(NacaCodeEntry::title(index));
    QString description = NacaCodeEntry::description(index);
    // The entry's texts end their lines in CR LF; the text box is given LF line ends.
    description.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_description->setPlainText(description);
    showCode();
    m_code->setFocus();
}

void NacaDialog::showCode()
{
    // The limit is set before the text, so a code is not cut by the previous tab's shorter limit.
    m_code->setMaxLength(m_entry.maxLength());
    m_code->setText(m_entry.code());
    m_code->setCursorPosition(int(m_entry.code().size()));
}

bool NacaDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_code || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter, Escape and Tab belong to the dialog.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Returning false lets these keys take their usual path, so Enter and Escape reach the
        // buttons and Tab moves the focus.
        return false;
    default:
        break;
    }
    // Keys without exactly one character of text, such as arrows or Home, stay at -1 and are
    // swallowed.
    int code = -1;
    if (key->key() == Qt::Key_Backspace)
        code = NacaCodeEntry::BackspaceKey;
    else if (key->text().size() == 1)
        code = key->text().at(0).unicode();
    if (code < 0)
        return true;  // the caret stays at the end
    // Press and release are passed on separately because the dash and "16" rules run only on
    // release; a key the filter drops still reaches keyRelease.
    if (event->type() == QEvent::KeyPress)
        m_entry.keyPress(code);
    else
        m_entry.keyRelease(code);
    showCode();
    // The event is consumed either way, so the box changes only through showCode.
    return true;
}

void NacaDialog::accept()
{
    QString message;
    if (!m_entry.accept(&message)) {
        // When showMessage is set the message goes there instead of a message box; returning
        // before QDialog::accept keeps the dialog open with its code.
        if (showMessage)
            showMessage(message);
        else
            QMessageBox::information(this, windowTitle(), message);
        return;
    }
    QDialog::accept();
}
