/*
 * Runs the modal Rotate dialog. The angle box and the two direction buttons write into a
 * RotateForm, and every change redraws a preview of a reduced copy turned by the form's
 * counter-clockwise angle. OK goes through RotateForm::accept, which checks the range and stores
 * the choice. A refusal shows a warning through the replaceable showWarning and puts the largest
 * angle back in the box. The result is read through angleCcw, which is 0 unless the dialog was
 * accepted.
 */
#include "edit/RotateDialog.h"

#include "edit/BoxKeyFilter.h"
#include "edit/PreviewSource.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

RotateDialog::RotateDialog(const QImage& picture, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rotate"));
    setModal(true);
    showWarning = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Rotate"), text); };

    // Reduced so that its diagonal fits the preview: every turn then shows
    // at the same scale.
    if (!picture.isNull()) {
        // Any turn of a w × h picture fits in a square as wide as its diagonal. So 4000 × 3000
        // (diagonal 5000) becomes 240 × 180 and stays inside 300 at every angle. Each side is at
        // least 1.
        const double diagonal = std::hypot(double(picture.width()), double(picture.height()));
        const double k = PreviewSide / diagonal;
        m_reduced = PreviewSource::reduced(
            picture, QSize(std::max(1, int(picture.width() * k)), std::max(1, int(picture.height() * k))));
    }

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("rotatePreview"));
    m_previewLabel->setFixedSize(PreviewSide + 8, PreviewSide + 8);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setStyleSheet(QStringLiteral("background: #808080;"));

    m_angleBox = new QLineEdit(this);
    m_angleBox->setObjectName(QStringLiteral("angleBox"));
    m_angleBox->setMaxLength(6);
    new BoxKeyFilter(m_angleBox, [](const QLineEdit* box, QChar c) {
        return RotateForm::keyPasses(box->text(), box->cursorPosition(), c);
    });
    m_clockwise = new QRadioButton(QStringLiteral("°CW"), this);
    m_counterClockwise = new QRadioButton(QStringLiteral("°CCW"), this);
    auto* directions = new QButtonGroup(this);
    directions->addButton(m_clockwise);
    directions->addButton(m_counterClockwise);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(QStringLiteral("Angle:"), this));
    angleRow->addWidget(m_angleBox);
    angleRow->addWidget(m_clockwise);
    angleRow->addWidget(m_counterClockwise);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_previewLabel, 0, Qt::AlignHCenter);
    layout->addLayout(angleRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_form.load();
    // The box and the radio button are set before the connections, so their signals do not feed
    // back; updatePreview is then called once by hand.
    m_angleBox->setText(m_form.angleText());
    (m_form.direction() == RotateForm::Direction::Clockwise ? m_clockwise : m_counterClockwise)->setChecked(true);
    m_angleBox->setFocus();
    m_angleBox->selectAll();
    updatePreview();

    connect(m_angleBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.setAngleText(text);
        updatePreview();
    });
    // Only the clockwise button is connected. In the exclusive group, checking counter-clockwise
    // unchecks clockwise, which arrives here with on false.
    connect(m_clockwise, &QRadioButton::toggled, this, [this](bool on) {
        m_form.setDirection(on ? RotateForm::Direction::Clockwise : RotateForm::Direction::CounterClockwise);
        updatePreview();
    });
    connect(m_ok, &QPushButton::clicked, this, &RotateDialog::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void RotateDialog::updatePreview()
{
    // A null picture leaves the preview label empty.
    if (m_reduced.isNull())
        return;
    m_preview = PreviewSource::rotatedPreview(m_reduced, m_form.angleCcw());
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
}

void RotateDialog::onOk()
{
    QString warning;
    if (!m_form.accept(&warning)) {
        showWarning(warning);
        // accept has already set the form's text to 359.99. Writing it here fires textChanged, so
        // the form and preview follow before the angle is selected for retyping.
        m_angleBox->setText(m_form.angleText());
        m_angleBox->setFocus();
        m_angleBox->selectAll();
        return;
    }
    m_accepted = true;
    accept();
}

double RotateDialog::ask(const QImage& picture, QWidget* parent)
{
    RotateDialog dialog(picture, parent);
    dialog.exec();
    return dialog.angleCcw();
}
