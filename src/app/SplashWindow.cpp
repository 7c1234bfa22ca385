/*
 * Builds a frameless splash dialog with the product name at triple font size, the version, and a
 * Continue button kept hidden until the dialog is shown. Showing it starts a 200 ms single-shot
 * timer, and either that timer or Continue accepts the dialog.
 */
#include "app/SplashWindow.h"

#include "core/Version.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

SplashWindow::SplashWindow(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("SplashWindow");
    auto* v = new QVBoxLayout(this);
    auto* productName = new QLabel(QStringLiteral("Mosarq"), this);
    QFont f = productName->font();
    // Triples the current point size, so the name scales with the platform's default font.
    f.setPointSize(f.pointSize() * 3);
    f.setBold(true);
    productName->setFont(f);
    productName->setAlignment(Qt::AlignHCenter);
    auto* version =
        new QLabel(QStringLiteral("Version %1.%2").arg(Version::Major).arg(Version::Minor), this);
    version->setAlignment(Qt::AlignHCenter);
    m_continueButton = new QPushButton(QStringLiteral("Continue"), this);
    m_continueButton->hide();
    v->addWidget(productName);
    v->addWidget(version);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(m_continueButton);
    v->addLayout(h);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(200);
    connect(m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
    connect(m_continueButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Each show restarts the timer, so every showing lasts 200 ms unless Continue is pressed first.
void SplashWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_continueButton->show();
    m_closeTimer->start();
}
