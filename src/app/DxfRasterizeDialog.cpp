#include "app/DxfRasterizeDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using Dxf::RasterizeRules;

DxfRasterizeDialog::DxfRasterizeDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rasterize"));
    setModal(true);

    txtdxfWidth = new QLineEdit(this);
    txtdxfWidth->setObjectName(QStringLiteral("txtdxfWidth"));
    txtdxfHeight = new QLineEdit(this);
    txtdxfHeight->setObjectName(QStringLiteral("txtdxfHeight"));
    txtdxfHeight->hide();
    chkGreyscale = new QCheckBox(QStringLiteral("Convert to Greyscale"), this);
    chkGreyscale->setObjectName(QStringLiteral("chkGreyscale"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    for (QLineEdit* box : {txtdxfWidth, txtdxfHeight}) {
        box->setMaxLength(RasterizeRules::MaxLength);
        // Pasted text obeys the same rule as typing: digits only.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        box->installEventFilter(this);
    }

    auto* row = new QHBoxLayout;
    row->addWidget(txtdxfWidth);
    row->addWidget(new QLabel(QStringLiteral("pixels"), this));
    row->addWidget(txtdxfHeight);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(chkGreyscale);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &DxfRasterizeDialog::onOk);
    connect(cmdCancel, &QPushButton::clicked, this, &DxfRasterizeDialog::onCancel);

    // Load: the boxes from the settings, the result cancelled until OK.
    m_rasterize = RasterizeRules::load();
    txtdxfWidth->setText(m_rasterize.widthText.left(RasterizeRules::MaxLength));
    txtdxfHeight->setText(m_rasterize.heightText.left(RasterizeRules::MaxLength));
    chkGreyscale->setChecked(m_rasterize.greyscale);
    txtdxfWidth->setFocus();
    txtdxfWidth->selectAll();
}

bool DxfRasterizeDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys that type something must be digits (or Backspace); moving keys pass.
        if (!key->text().isEmpty() && !RasterizeRules::acceptsKey(key->key(), key->text())
            && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape
            && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && !(key->modifiers() & Qt::ControlModifier))
            return true;
    } else if (box && event->type() == QEvent::FocusOut) {
        box->setText(RasterizeRules::fixOnFocusLoss(box->text()));
    }
    return QDialog::eventFilter(watched, event);
}

void DxfRasterizeDialog::onOk()
{
    m_rasterize = RasterizeRules::accept(txtdxfWidth->text(), txtdxfHeight->text(), chkGreyscale->isChecked());
    txtdxfWidth->setText(m_rasterize.widthText);
    txtdxfHeight->setText(m_rasterize.heightText);
    accept();
}

void DxfRasterizeDialog::onCancel()
{
    m_rasterize.cancelled = true;
    reject();
}

Dxf::RasterizeResult DxfRasterizeDialog::ask(QWidget* parent)
{
    DxfRasterizeDialog dlg(parent);
    dlg.exec();
    if (dlg.m_rasterize.cancelled || dlg.QDialog::result() != QDialog::Accepted) {
        Dxf::RasterizeResult r = dlg.m_rasterize;
        r.cancelled = true;
        return r;
    }
    return dlg.m_rasterize;
}
