/*
 * Runs the modal Rescale dialog. A slider and a digits-only box both set the percentage held in
 * m_form, and the preview, the new-size label and the OK button are redrawn from that form. The
 * box is the only writer: slider moves become box text, and textChanged feeds the form.
 * RescalePreview keeps a pointer to the same form and reads the percentage on each paint, so
 * showForm only has to call update. The percentage reaches the settings only on an accepted OK.
 */
#include "edit/RescaleDialog.h"

#include "edit/BoxKeyFilter.h"
#include "edit/PreviewSource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

// The picture at the chosen percentage, centred over the outline of its
// present size (a red dashed line over a white one).
class RescalePreview : public QWidget {
public:
    RescalePreview(const QImage& picture, const RescaleForm* form, QWidget* parent)
        : QWidget(parent), m_form(form)
    {
        setFixedSize(440, 300);
        // 100 % fills half the area, so that 200 % still fits.
        m_hundred = QSizeF(PreviewSource::fittedSize(picture.size(), QSize(width() / 2, height() / 2)));
        // The copy is reduced to twice the 100 % size, the slider's largest value, so drawing at
        // up to 200 % never enlarges it.
        m_picture = PreviewSource::reduced(picture, (m_hundred * 2).toSize());
    }
    // Centred in the widget and scaled by the form's live percentage; 0 % gives an empty rectangle
    // at the centre.
    QRectF pictureRect() const { return m_form->previewRect(QRectF(rect()), m_hundred); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const QRectF area(rect());
        const QRectF now = pictureRect();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(now, m_picture);
        // A default RescaleForm holds 100 %, so this is the outline of the present size whatever
        // percentage is chosen.
        const QRectF hundred = RescaleForm().previewRect(area, m_hundred);
        // A solid white line first, then red dashes over it, so the gaps between the dashes show
        // white.
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(hundred);
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        p.drawRect(hundred);
        // The two captions sit on the top edges of their rectangles.
        auto caption = [&](const QString& text, const QRectF& r, const QColor& colour) {
            const QFontMetrics fm = p.fontMetrics();
            const QSizeF s(fm.horizontalAdvance(text) + 6, fm.height());
            // The caption is centred on the rectangle's top edge but never placed above y = 0.
            QRectF box(r.center().x() - s.width() / 2, std::max(0.0, r.top() - s.height() / 2), s.width(), s.height());
            p.fillRect(box, Qt::white);
            p.setPen(colour);
            p.drawText(box, Qt::AlignCenter, text);
        };
        caption(QStringLiteral("100%"), hundred, Qt::red);
        // At 100 % both captions would sit on the same edge, so only one is drawn.
        if (m_form->percent() != 100)
            caption(QString::number(m_form->percent()) + QLatin1Char('%'), now, Qt::black);
    }

private:
    const RescaleForm* m_form;
    QSizeF m_hundred;
    QImage m_picture;
};

RescaleDialog::RescaleDialog(const QImage& picture, QSizeF physical, Unit unit, QWidget* parent)
    : QDialog(parent), m_physical(physical), m_unit(unit)
{
    setWindowTitle(QStringLiteral("Rescale"));
    setModal(true);
    m_form.load();

    m_preview = new RescalePreview(picture, &m_form, this);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, RescaleForm::SliderMaximum);
    m_slider->setObjectName(QStringLiteral("rescaleSlider"));
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("percentBox"));
    // Three digits cap the typed percentage at 999.
    m_box->setMaxLength(RescaleForm::MaxLength);
    m_box->setFixedWidth(56);
    new BoxKeyFilter(m_box, [](const QLineEdit*, QChar c) { return c.isDigit() && c.unicode() < 128; });
    m_size = new QLabel(this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* row = new QHBoxLayout;
    row->addWidget(m_slider, 1);
    row->addWidget(m_box);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_size, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // This text is set before the connections below, so its textChanged never reaches the form;
    // showForm syncs the slider, label and OK button by hand instead.
    m_box->setText(QString::number(m_form.percent()));
    showForm();

    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        // Position 0 is raised to 1, and the slider is moved back with its signals blocked so this
        // handler does not run again for the corrected value.
        const int p = RescaleForm::fromSlider(v);
        if (p != v) {
            const QSignalBlocker block(m_slider);
            m_slider->setValue(p);
        }
        // Writing the box fires textChanged, which updates the form and calls showForm; focus
        // returns to the box so typing goes on there.
        m_box->setText(QString::number(p));
        m_box->setFocus();
    });
    connect(m_box, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.setPercentText(text);
        showForm();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_form.isValid())
            return;
        m_accepted = true;
        // Only an accepted OK writes the percentage to the settings.
        m_form.store();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_box->setFocus();
    m_box->selectAll();
}

QRectF RescaleDialog::previewRect() const
{
    return m_preview->pictureRect();
}

void RescaleDialog::showForm()
{
    // The slider follows only percentages from 1 to 200 and stays put beyond that. Its signals are
    // blocked so moving it does not rewrite the box under the caret.
    if (m_form.sliderFollows() && m_slider->value() != m_form.percent()) {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(m_form.percent());
    }
    m_ok->setEnabled(m_form.isValid());
    const QSizeF s = m_form.newSize(m_physical);
    const QLocale c = QLocale::c();
    // The printed size times the factor, with two decimals in the C locale: 10 × 5 at 150 % reads
    // 15.00 × 7.50.
    m_size->setText(QStringLiteral("New size: %1 × %2 %3")
                        .arg(c.toString(s.width(), 'f', 2), c.toString(s.height(), 'f', 2), Units::symbol(m_unit)));
    m_preview->update();
}

double RescaleDialog::ask(const QImage& picture, QSizeF physical, Unit unit, QWidget* parent)
{
    RescaleDialog dialog(picture, physical, unit, parent);
    dialog.exec();
    // factor() is 0 unless OK set m_accepted, so a cancelled or closed dialog yields 0.
    return dialog.factor();
}
