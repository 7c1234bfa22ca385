/*
 * Keeps the scale group's box and caption in step with the ScaleModel and turns model changes into
 * a new physical size for the picture view. Typed text goes into the model, and only a changed
 * leading number is applied to the view's scale frame. Each apply, unit toggle or menu unit ends
 * in finishScale, which refreshes the caption, emits and saves the unit and redraws the layout and
 * the rulers; scaleChanged goes out only when the model reports a new size. For Lock Scaling,
 * takeOpenSnapshot must run before the new picture comes in and finishOpen after it.
 */
#include "view/widgets/ScaleController.h"

#include "view/models/CommandState.h"
#include "view/models/ViewMath.h"
#include "view/models/ViewSettings.h"
#include "view/widgets/ClickLabel.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/ScaleBox.h"

#include <algorithm>

ScaleController::ScaleController(ScaleModel& scale, PictureView& view, const CommandState& commands, QObject* parent)
    : QObject(parent), m_scale(scale), m_view(view), m_commands(commands)
{
    // The widgets come first: the connections below need m_edit and m_label. textEdited fires only
    // for typing, not for setText, so the program's own writes to the box never come back through
    // afterEditChanged.
    createWidgets();
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString&) { afterEditChanged(); });
    connect(m_label, &ClickLabel::clicked, this, [this] {
        if (m_commands.scaleLabelEnabled())
            toggleUnit();
    });
    // A click on the view's unit box also hands the focus to the scale box when the box is
    // enabled.
    connect(m_view.unitBox(), &ClickLabel::clicked, this, [this] {
        if (m_commands.scaleLabelEnabled())
            toggleUnit();
        if (m_edit->isEnabled())
            m_edit->setFocus();
    });
}

ScaleController::~ScaleController()
{
    // The group is ours until a toolbar takes it over.
    if (m_group && !m_group->parent())
        delete m_group;
}

QWidget* ScaleController::scaleGroup() const
{
    return m_group.data();
}

void ScaleController::createWidgets()
{
    // Made without a parent; scaleGroup() hands it to the toolbar, which adopts it.
    m_group = new QWidget;
    m_group->setObjectName(QStringLiteral("scaleGroup"));
    m_label = new ScaleCaption(m_group);
    m_label->setObjectName(QStringLiteral("scaleLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(m_scale.caption());
    m_edit = new ScaleBox(m_group);
    // The box lies between the label's word and its unit.
    const QFontMetrics fm(m_label->font());
    // At least 22 pixels high; a font 16 pixels high gives 16 + 8 = 24.
    const int h = std::max(fm.height() + 8, 22);
    const int editLeft = std::max(ViewMath::screenPixels(480), fm.horizontalAdvance(QStringLiteral("Scale: ")));
    // Room for five digits, the full stop and three decimals.
    const int editWidth = m_edit->widthForText(QStringLiteral("00000.000"));
    // Example: editLeft 60, editWidth 80 and a " mm" width of 24 give 60 + 80 + 24 + 4 = 168.
    const int groupWidth = editLeft + editWidth + fm.horizontalAdvance(QStringLiteral(" mm")) + 4;
    m_group->setFixedSize(groupWidth, h);
    m_label->setGeometry(0, 0, groupWidth, h);
    // The label spans the whole group and the box is drawn over it, one pixel in from its top and
    // bottom.
    m_edit->setGeometry(editLeft, 1, editWidth, h - 2);
}

void ScaleController::updateEnabled()
{
    m_label->setEnabled(m_commands.scaleLabelEnabled());
    m_edit->setEnabled(m_commands.scaleEditEnabled());
}

// ------------------------------------------------------------------ the box

void ScaleController::showText()
{
    // Writing only on a difference keeps the cursor where the user left it, since setText moves
    // it.
    if (m_edit->text() != m_scale.text())
        m_edit->setText(m_scale.text());
}

void ScaleController::setScaleText(const QString& text)
{
    m_scale.setText(text);
    showText();
}

void ScaleController::afterEditChanged()
{
    // Only a changed number is applied: keys that move the cursor, zoom or
    // change the focus leave the physical size alone.
    const double before = ViewMath::leadingNumber(m_scale.text());
    const QString typed = m_edit->text();
    m_scale.setText(typed);
    // The model may keep a different text than the one typed; the box then shows the model's.
    if (m_scale.text() != typed)
        m_edit->setText(m_scale.text());
    // Example: "12.5" becoming "12.50" leaves the number at 12.5 and applies nothing; "13.5"
    // applies.
    if (ViewMath::leadingNumber(m_scale.text()) != before)
        applyScaleText();
}

bool ScaleController::applyScale(bool horizontal)
{
    const bool applied = m_scale.setScale(m_view.scaleFrame(), horizontal);
    if (applied)
        emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), m_scale.unit());
    // Runs whether or not the model accepted the scale, so the caption and rulers are always
    // redrawn.
    finishScale();
    return applied;
}

void ScaleController::finishScale()
{
    m_label->setText(m_scale.caption());
    emit unitChanged(m_scale.unit());
    ViewSettings::saveUnit(m_scale.unit());
    m_view.layOutDisplay();
    m_view.drawRulers();
}

void ScaleController::applyScaleText()
{
    applyScale(false);
}

void ScaleController::measureScaleLine()
{
    m_scale.measureScaleLine(m_view.scaleFrame());
    showText();
}

void ScaleController::fullWidthScale(float width)
{
    if (m_scale.fullWidthScale(width, m_view.scaleFrame()))
        emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), m_scale.unit());
    // setText rather than showText: the box is written even when it already matches.
    m_edit->setText(m_scale.text());
    finishScale();
}

void ScaleController::fullWidthMeasurement()
{
    // Measures only: no signal and no finishScale.
    m_scale.fullWidthMeasurement(m_view.scaleFrame());
    m_edit->setText(m_scale.text());
}

void ScaleController::clear()
{
    // The model holds "0" while the box is empty, so a later showText writes "0" into the box.
    m_scale.setText(QStringLiteral("0"));
    m_edit->clear();
}

// ------------------------------------------------------------------ size and unit

void ScaleController::resetToScreenSize(int pixelWidth, int pixelHeight)
{
    m_scale.resetToInches(pixelWidth, pixelHeight, m_view.twipsPerPixel(), Units::screenTwipsPerPixelY());
}

void ScaleController::setPhysicalSize(float width, float height)
{
    m_scale.setPhysicalSize(width, height);
}

void ScaleController::setUnit(Unit unit)
{
    // Unlike setUnitFromMenu, nothing is emitted, saved or redrawn here.
    m_scale.setUnit(unit);
    m_label->setText(m_scale.caption());
}

void ScaleController::toggleUnit()
{
    const float w = m_scale.physicalWidth(), h = m_scale.physicalHeight();
    m_scale.toggleUnit();
    m_edit->setText(m_scale.text());
    // scaleChanged only when the toggle changed the numbers; unitChanged still follows in
    // finishScale.
    if (w != m_scale.physicalWidth() || h != m_scale.physicalHeight())
        emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), m_scale.unit());
    finishScale();
}

void ScaleController::setUnitFromMenu(Unit unit)
{
    if (m_scale.setUnitFromMenu(unit, m_view.scaleFrame()))
        emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), m_scale.unit());
    finishScale();
}

// ------------------------------------------------------------------ Lock Scaling

ScaleController::OpenSnapshot ScaleController::takeOpenSnapshot()
{
    OpenSnapshot s;
    // The zoom is always taken; the width only with a picture, and valid records that.
    s.zoom = m_view.zoomValue();
    if (m_view.hasPicture()) {
        fullWidthMeasurement();
        s.width = m_scale.text();
        s.widthValue = m_scale.physicalWidth();
        s.valid = true;
    }
    return s;
}

void ScaleController::finishOpen(const OpenSnapshot& snapshot)
{
    if (m_lock && snapshot.valid) {
        m_view.setZoomValue(snapshot.zoom);
        // The previous picture's width itself, not its three-decimal text.
        fullWidthScale(snapshot.widthValue > 0 ? snapshot.widthValue
                                               : float(ViewMath::leadingNumber(snapshot.width)));
        return;
    }
    m_label->setText(m_scale.caption());
    // The line is laid across the full width, then the box's text is applied to it horizontally.
    m_scale.layFullWidth(m_view.scaleFrame());
    if (!applyScale(true) && m_view.hasPicture()) {
        // Nothing measured before (the box holds 0): the picture keeps its
        // size at screen resolution, given in the unit it is shown in.
        const Unit unit = m_scale.unit();
        // The size is held in inches here; in millimetres a width of 8 becomes 203.2.
        if (m_scale.setPhysicalSize(Units::fromInches(m_scale.physicalWidth(), unit),
                                    Units::fromInches(m_scale.physicalHeight(), unit)))
            emit scaleChanged(m_scale.physicalWidth(), m_scale.physicalHeight(), unit);
        finishScale();
    }
    // The box shows the width the way a measurement shows it.
    fullWidthMeasurement();
}
