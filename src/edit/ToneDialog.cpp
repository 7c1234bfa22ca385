/*
 * Builds a modal dialog whose three slider-and-box rows edit a ToneForm, redrawing a preview of a
 * reduced copy of the picture after every change. A slider move only rewrites its box, and the
 * box's textChanged handler is the one place that updates the form, syncs the slider and redraws.
 * OK stores the form in the settings and marks the dialog accepted, so result() and ask() give an
 * adjustment only after that.
 */
#include "edit/ToneDialog.h"

#include "edit/BoxKeyFilter.h"
#include "edit/PreviewSource.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int PreviewWidth = 480;
constexpr int PreviewHeight = 360;
}

ToneDialog::ToneDialog(const QImage& picture, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Brightness/Contrast"));
    setModal(true);
    // The label is fixed at the reduced copy's size, or 480 by 360 when the copy is null;
    // updatePreview then draws nothing.
    m_reduced = PreviewSource::reduced(picture, QSize(PreviewWidth, PreviewHeight));

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("tonePreview"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setFixedSize(m_reduced.isNull() ? QSize(PreviewWidth, PreviewHeight) : m_reduced.size());

    auto* grid = new QGridLayout;
    const QString captions[3] = {QStringLiteral("Brightness:"), QStringLiteral("Contrast:"), QStringLiteral("Gamma:")};
    // Member pointers let the one loop below read and write the right ToneForm field for each row.
    int ToneForm::*members[3] = {&ToneForm::brightness, &ToneForm::contrast, &ToneForm::gamma};
    // The stored values must be loaded before the sliders and boxes take their starting values
    // from the form.
    m_form.load();
    for (int i = 0; i < 3; ++i) {
        Row& r = m_rows[i];
        r.value = members[i];
        r.slider = new QSlider(Qt::Horizontal, this);
        r.slider->setRange(ToneForm::Minimum, ToneForm::Maximum);
        r.slider->setValue(m_form.*r.value);
        r.slider->setMinimumWidth(260);
        r.box = new QLineEdit(QString::number(m_form.*r.value), this);
        r.box->setMaxLength(ToneForm::maxLength(r.slider->value()));
        r.box->setFixedWidth(56);
        // Each typed character is checked against the box's current text by ToneForm::keyPasses.
        new BoxKeyFilter(r.box, [](const QLineEdit* box, QChar c) { return ToneForm::keyPasses(box->text(), c); });
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(r.slider, i, 1);
        grid->addWidget(r.box, i, 2);
        // The row index doubles as the Value, so the captions and members arrays must stay in the
        // enum's order.
        const Value v = Value(i);
        connect(r.slider, &QSlider::valueChanged, this, [this, v](int value) { sliderMoved(v, value); });
        connect(r.box, &QLineEdit::textChanged, this, [this, v](const QString& text) { boxChanged(v, text); });
    }
    m_rows[Brightness].slider->setObjectName(QStringLiteral("brightnessSlider"));
    m_rows[Contrast].slider->setObjectName(QStringLiteral("contrastSlider"));
    m_rows[Gamma].slider->setObjectName(QStringLiteral("gammaSlider"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_previewLabel, 0, Qt::AlignHCenter);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only this path sets m_accepted, so closing the dialog any other way leaves result() empty.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_accepted = true;
        m_form.store();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    updatePreview();
}

void ToneDialog::sliderMoved(Value v, int value)
{
    Row& r = m_rows[v];
    r.box->setMaxLength(ToneForm::maxLength(value));
    // The box is rewritten only when its text reads as another value or is empty: a box showing
    // "050" with the slider at 50 keeps its text, while an empty box at 0 becomes "0". A rewrite
    // fires boxChanged, which updates the form and the preview.
    if (ToneForm::valueOf(r.box->text()) != value || r.box->text().isEmpty())
        r.box->setText(QString::number(value));
    // With the text selected, the next keys typed replace the value.
    r.box->selectAll();
    r.box->setFocus();
}

void ToneDialog::boxChanged(Value v, const QString& text)
{
    Row& r = m_rows[v];
    m_form.*r.value = ToneForm::valueOf(text);
    {
        // Blocked so that moving the slider does not call sliderMoved and overwrite text still
        // being typed: a lone "-" reads as 0, and the box would otherwise turn into "0".
        const QSignalBlocker block(r.slider);
        r.slider->setValue(m_form.*r.value);
    }
    r.box->setMaxLength(ToneForm::maxLength(r.slider->value()));
    updatePreview();
}

void ToneDialog::updatePreview()
{
    if (m_reduced.isNull())
        return;
    QElapsedTimer t;
    t.start();
    m_preview = Tone::adjusted(m_reduced, m_form.adjustment());
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
    m_previewNs = t.nsecsElapsed();
}

std::optional<ToneAdjustment> ToneDialog::result() const
{
    if (!m_accepted || m_form.isIdentity())
        return std::nullopt;
    return m_form.adjustment();
}

std::optional<ToneAdjustment> ToneDialog::ask(const QImage& picture, QWidget* parent)
{
    ToneDialog dialog(picture, parent);
    dialog.exec();
    return dialog.result();
}
