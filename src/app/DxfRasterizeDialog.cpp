/*
 * A modal dialog that asks for the pixel width at which a drawing is rasterised, and whether to
 * convert it to greyscale. The constructor builds the widgets and fills them from
 * RasterizeRules::load(). An event filter on both line edits drops typed characters the rules
 * refuse, and rewrites a box through RasterizeRules::fixOnFocusLoss when it loses focus. OK hands
 * the boxes to RasterizeRules::accept and shows its texts before closing, and Cancel marks the
 * result cancelled. ask() runs the dialog and treats any close other than Accepted as cancelled.
 */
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

    m_widthEdit = new QLineEdit(this);
    m_widthEdit->setObjectName(QStringLiteral("widthEdit"));
    m_heightEdit = new QLineEdit(this);
    m_heightEdit->setObjectName(QStringLiteral("heightEdit"));
    // The height box stays hidden, but it still gets the same cap, validator, filter and loaded
    // text, and its text is still passed to accept() on OK.
    m_heightEdit->hide();
    m_greyscaleCheck = new QCheckBox(QStringLiteral("Convert to Greyscale"), this);
    m_greyscaleCheck->setObjectName(QStringLiteral("greyscaleCheck"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    // Both boxes get the length cap, the digits-only validator and this dialog as event filter, so
    // eventFilter sees their key presses and focus loss.
    for (QLineEdit* box : {m_widthEdit, m_heightEdit}) {
        box->setMaxLength(RasterizeRules::MaxLength);
        // Pasted text obeys the same rule as typing: digits only.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        box->installEventFilter(this);
    }

    auto* row = new QHBoxLayout;
    row->addWidget(m_widthEdit);
    row->addWidget(new QLabel(QStringLiteral("pixels"), this));
    row->addWidget(m_heightEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_greyscaleCheck);
    layout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &DxfRasterizeDialog::onOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &DxfRasterizeDialog::onCancel);

    // Load: the boxes from the settings, the result cancelled until OK.
    m_rasterize = RasterizeRules::load();
    // Stored texts are cut to MaxLength so the loaded values fit the same cap that typing obeys.
    m_widthEdit->setText(m_rasterize.widthText.left(RasterizeRules::MaxLength));
    m_heightEdit->setText(m_rasterize.heightText.left(RasterizeRules::MaxLength));
    m_greyscaleCheck->setChecked(m_rasterize.greyscale);
    // Focus and full selection mean the first typed digit replaces the loaded width.
    m_widthEdit->setFocus();
    m_widthEdit->selectAll();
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
        // The box is rewritten, but the event still goes on to the base filter below, so the box
        // handles its own focus loss as usual.
        box->setText(RasterizeRules::fixOnFocusLoss(box->text()));
    }
    // Every event not refused above, including accepted keys and Return, Escape and Tab, reaches
    // the box or the dialog.
    return QDialog::eventFilter(watched, event);
}

void DxfRasterizeDialog::onOk()
{
    // accept() turns the texts and the checkbox into the result; its texts are written back so the
    // boxes show what was taken.
    m_rasterize = RasterizeRules::accept(m_widthEdit->text(), m_heightEdit->text(), m_greyscaleCheck->isChecked());
    m_widthEdit->setText(m_rasterize.widthText);
    m_heightEdit->setText(m_rasterize.heightText);
    accept();
}

void DxfRasterizeDialog::onCancel()
{
    // Set before reject() so that ask() sees the cancel even without checking the dialog's result.
    m_rasterize.cancelled = true;
    reject();
}

Dxf::RasterizeResult DxfRasterizeDialog::ask(QWidget* parent)
{
    DxfRasterizeDialog dlg(parent);
    dlg.exec();
    // Escape and the window's close button end with Rejected without passing through onCancel;
    // checking result() as well makes those count as cancelled too, keeping the other fields
    // loaded at construction.
    if (dlg.m_rasterize.cancelled || dlg.QDialog::result() != QDialog::Accepted) {
        Dxf::RasterizeResult r = dlg.m_rasterize;
        r.cancelled = true;
        return r;
    }
    return dlg.m_rasterize;
}
