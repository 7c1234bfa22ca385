/*
 * A modeless dialog with a label, a bar without text and a Cancel button, shown while pages are
 * printed or saved. Start sizes the bar and shows the window, SetLabel and SetValue move it on,
 * ProcessEvents lets clicks arrive, and Finish hides it. Cancelling by the button or the title bar
 * sets PrintCancelled.
 */
#include "frmPrintProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmPrintProgress::frmPrintProgress(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Tile Image"));
    setModal(false);
    lblPrintProgress = new QLabel(this);
    prgPrintProgress = new QProgressBar(this);
    prgPrintProgress->setTextVisible(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrintProgress);
    layout->addWidget(prgPrintProgress);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        PrintCancelled = true;
        hide();
    });
    resize(360, sizeHint().height());
}

void frmPrintProgress::Start(int pageCount)
{
    // The maximum is at least 1, so a grid of zero pages still gives the bar a range.
    prgPrintProgress->setMaximum(std::max(pageCount, 1));
    prgPrintProgress->setValue(0);
    show();
    // Painted and events run at once, so the window shows before the first page starts.
    repaint();
    QApplication::processEvents();
}

void frmPrintProgress::SetLabel(const QString& text)
{
    lblPrintProgress->setText(text);
}

void frmPrintProgress::SetValue(int value)
{
    // Values past the maximum are ignored, not clamped.
    if (value <= prgPrintProgress->maximum())
        prgPrintProgress->setValue(value);
}

void frmPrintProgress::ProcessEvents()
{
    QApplication::processEvents();
}

void frmPrintProgress::Finish()
{
    hide();
}

void frmPrintProgress::closeEvent(QCloseEvent* event)
{
    // Closing the window by its title bar cancels like the button.
    if (isVisible())
        PrintCancelled = true;
    QDialog::closeEvent(event);
}
