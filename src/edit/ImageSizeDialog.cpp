/*
 * Shows the Image Size dialog as a thin layer over ImageSizeForm, which holds every value. Each
 * user action passes into a form setter and then into showForm(), which writes the form's state
 * back into the widgets. showForm() also enables OK only for a valid size and states the printed
 * size and the resulting resolution. The form is loaded from the settings on construction and
 * stored only when OK accepts. ask() runs the dialog modally and returns result(), which is empty
 * unless OK was pressed with a valid size.
 */
#include "edit/ImageSizeDialog.h"

#include "edit/BoxKeyFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

using SizeUnit = ImageSizeForm::SizeUnit;

ImageSizeDialog::ImageSizeDialog(QSize pixels, QSizeF physical, Unit unit, QWidget* parent)
    : QDialog(parent), m_form(pixels), m_physical(physical), m_unit(unit)
{
    setWindowTitle(QStringLiteral("Image Size"));
    setModal(true);
    m_form.load();

    auto makeBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setFixedWidth(90);
        // Pasted text obeys the same rule as typing.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*(\\.[0-9]*)?")), box));
        // The validator admits digits with at most one dot and decimals after it, while the key
        // filter is given keyPasses, which lets through ASCII digits only.
        new BoxKeyFilter(box, [](const QLineEdit*, QChar c) { return ImageSizeForm::keyPasses(c); });
        return box;
    };
    // Item order is a rule: index 1 is read as Percent and every other index as Pixels, both in
    // the activated handlers and in showForm().
    auto makeUnit = [this] {
        auto* combo = new QComboBox(this);
        combo->addItems({QStringLiteral("pixels"), QStringLiteral("percent")});
        return combo;
    };
    m_width = makeBox("widthBox");
    m_height = makeBox("heightBox");
    m_widthUnit = makeUnit();
    m_heightUnit = makeUnit();
    m_lock = new QCheckBox(QStringLiteral("Lock Proportions"), this);
    m_lock->setToolTip(QStringLiteral("Lock the Aspect Ratio of the Image"));
    m_filter = new QComboBox(this);
    // The combo index goes straight to setFilterIndex, so this list must be in the order that
    // Resample::filterAt uses.
    m_filter->addItems(Resample::filterNames());
    m_info = new QLabel(this);
    m_info->setWordWrap(true);
    m_info->setMinimumWidth(340);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Width:"), this), 0, 0);
    grid->addWidget(m_width, 0, 1);
    grid->addWidget(m_widthUnit, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Height:"), this), 1, 0);
    grid->addWidget(m_height, 1, 1);
    grid->addWidget(m_heightUnit, 1, 2);
    grid->addWidget(m_lock, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Filter:"), this), 3, 0);
    grid->addWidget(m_filter, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_info);
    layout->addLayout(buttons);
    // The dialog follows its contents' size, so it grows or shrinks as the info text wraps
    // differently.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Filled before the handlers are connected, so the first fill cannot call back into the form.
    showForm();
    m_width->setFocus();
    m_width->selectAll();

    // textEdited fires only for user edits, not for showForm()'s own setText calls, so updating
    // the boxes does not loop back into the form.
    connect(m_width, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_form.setWidthText(t);
        showForm();
    });
    connect(m_height, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_form.setHeightText(t);
        showForm();
    });
    // activated, unlike currentIndexChanged, ignores the setCurrentIndex calls made by showForm(),
    // so a programmatic update does not convert the value a second time.
    connect(m_widthUnit, &QComboBox::activated, this, [this](int i) {
        m_form.setWidthUnit(i == 1 ? SizeUnit::Percent : SizeUnit::Pixels);
        showForm();
    });
    connect(m_heightUnit, &QComboBox::activated, this, [this](int i) {
        m_form.setHeightUnit(i == 1 ? SizeUnit::Percent : SizeUnit::Pixels);
        showForm();
    });
    // toggled also fires on programmatic changes; showForm() blocks it when it mirrors the form.
    connect(m_lock, &QCheckBox::toggled, this, [this](bool on) {
        m_form.setLocked(on);
        showForm();
    });
    // The filter does not change any box or the info text, so no refresh is needed.
    connect(m_filter, &QComboBox::activated, this, [this](int i) { m_form.setFilterIndex(i); });
    // m_accepted separates OK from closing the dialog, and the settings are stored only on that
    // path.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_form.result().isEmpty())
            return;
        m_accepted = true;
        m_form.store();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ImageSizeDialog::showForm()
{
    // Boxes the user is typing into keep their caret.
    if (m_width->text() != m_form.widthText())
        m_width->setText(m_form.widthText());
    if (m_height->text() != m_form.heightText())
        m_height->setText(m_form.heightText());
    // Index 1 is the percent item, matching makeUnit's order.
    m_widthUnit->setCurrentIndex(m_form.widthUnit() == SizeUnit::Percent ? 1 : 0);
    m_heightUnit->setCurrentIndex(m_form.heightUnit() == SizeUnit::Percent ? 1 : 0);
    {
        // Without the blocker, setChecked would call setLocked again, and a lock would recompute
        // the height from the width on every refresh.
        const QSignalBlocker block(m_lock);
        m_lock->setChecked(m_form.isLocked());
    }
    m_filter->setCurrentIndex(m_form.filterIndex());

    // An empty size means a box is not a number or outside 1 to 1,000,000 pixels.
    const QSize size = m_form.result();
    m_ok->setEnabled(!size.isEmpty());
    // C locale keeps a dot as the decimal sign, matching what the boxes accept.
    const QLocale c = QLocale::c();
    const QString symbol = Units::symbol(m_unit);
    QString text = QStringLiteral("The printed size stays %1 × %2 %3.")
                       .arg(c.toString(m_physical.width(), 'f', 2), c.toString(m_physical.height(), 'f', 2), symbol);
    // Resolution is new width over printed width: 3000 pixels over 10.00 units gives 300.00 pixels
    // per unit. A zero printed width skips the line rather than divide by zero.
    if (!size.isEmpty() && m_physical.width() > 0)
        text += QStringLiteral(" New resolution: %1 pixels per %2.")
                    .arg(c.toString(size.width() / m_physical.width(), 'f', 2), symbol);
    m_info->setText(text);
}

// Both conditions are needed: acceptance alone and a valid size alone each leave the result empty.
std::optional<ImageSizeDialog::Choice> ImageSizeDialog::result() const
{
    if (!m_accepted || m_form.result().isEmpty())
        return std::nullopt;
    return Choice{m_form.result(), m_form.filter()};
}

// The dialog lives on the stack; its result is read after exec() returns and before it is
// destroyed.
std::optional<ImageSizeDialog::Choice> ImageSizeDialog::ask(QSize pixels, QSizeF physical, Unit unit,
                                                             QWidget* parent)
{
    ImageSizeDialog dialog(pixels, physical, unit, parent);
    dialog.exec();
    return dialog.result();
}
