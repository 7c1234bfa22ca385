#include "app/SplashWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

SplashWindow::SplashWindow(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("SplashWindow");
    auto* v = new QVBoxLayout(this);
    lblProductName = new QLabel(QStringLiteral("Mosarq"), this);
    QFont f = lblProductName->font();
    f.setPointSize(f.pointSize() * 3);
    f.setBold(true);
    lblProductName->setFont(f);
    lblProductName->setAlignment(Qt::AlignHCenter);
    lblVersion = new QLabel(QStringLiteral("Version %1.%2").arg(MOSARQ_VERSION_MAJOR).arg(MOSARQ_VERSION_MINOR), this);
    lblVersion->setAlignment(Qt::AlignHCenter);
    cmdContinue = new QPushButton(QStringLiteral("Continue"), this);
    cmdContinue->hide();
    v->addWidget(lblProductName);
    v->addWidget(lblVersion);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdContinue);
    v->addLayout(h);
    tmrSplash = new QTimer(this);
    tmrSplash->setSingleShot(true);
    tmrSplash->setInterval(200);
    connect(tmrSplash, &QTimer::timeout, this, &QDialog::accept);
    connect(cmdContinue, &QPushButton::clicked, this, &QDialog::accept);
}

void SplashWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    cmdContinue->show();
    tmrSplash->start();
}
