#include "output/PrintProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

PrintProgressDialog::PrintProgressDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Tile Image"));
    setModal(false);
    m_pageLabel = new QLabel(this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setTextVisible(false);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pageLabel);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_cancelButton, 0, Qt::AlignHCenter);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        hide();
    });
    resize(360, sizeHint().height());
}

void PrintProgressDialog::start(int pageCount)
{
    m_cancelled = false;
    m_progressBar->setMaximum(std::max(pageCount, 1));
    m_progressBar->setValue(0);
    show();
    // The job keeps the event loop busy for a whole page at a time: a window
    // that the window manager maps after the first page has begun stays
    // blank until that page is done. Wait (briefly) until it is on screen
    // and painted, before any page.
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < ExposeWaitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    QApplication::processEvents();
    repaint();
}

void PrintProgressDialog::setLabel(const QString& text)
{
    if (m_pageLabel->text() == text)
        return;
    m_pageLabel->setText(text);
    // Painted now: the label names the page about to be worked on, and no
    // events run until that page is done.
    if (isVisible())
        m_pageLabel->repaint();
}

void PrintProgressDialog::setValue(int value)
{
    if (value <= m_progressBar->maximum())
        m_progressBar->setValue(value);  // the bar repaints itself at once
}

void PrintProgressDialog::processEvents()
{
    QApplication::processEvents();
}

void PrintProgressDialog::finish()
{
    hide();
}

void PrintProgressDialog::closeEvent(QCloseEvent* event)
{
    // Closing the window by its title bar cancels like the button.
    if (isVisible())
        m_cancelled = true;
    QDialog::closeEvent(event);
}
