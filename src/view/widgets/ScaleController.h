#pragma once
#include "core/Units.h"
#include "view/models/ScaleModel.h"

#include <QObject>
#include <QPointer>

class ClickLabel;
class CommandState;
class PictureView;
class ScaleBox;
class ScaleCaption;
class QWidget;

// The scale group on the toolbar (the scale label with the scale box lying
// between its word and its unit) and the physical size of the working
// picture: typed lengths, the measured scale line, the unit and Lock Scaling.
class ScaleController : public QObject {
    Q_OBJECT
public:
    ScaleController(ScaleModel& scale, PictureView& view, const CommandState& commands, QObject* parent = nullptr);
    ~ScaleController() override;

    QWidget* scaleGroup() const;
    ScaleBox* scaleEdit() const { return m_edit; }
    ScaleCaption* scaleLabel() const { return m_label; }
    const ScaleModel& model() const { return m_scale; }
    // The label and the box as the command state says.
    void updateEnabled();

    // ---- the scale box
    QString scaleText() const { return m_scale.text(); }
    void setScaleText(const QString& text);
    // The box applied to the scale line.
    void applyScaleText();
    // The line's length into the box.
    void measureScaleLine();
    // Gives the picture the physical width `width` exactly (the full-width scale).
    void fullWidthScale(float width);
    // The box shows the physical width (measured across the display).
    void fullWidthMeasurement();
    // No document: no value in the box.
    void clear();

    // ---- the physical size and the unit
    float physicalWidth() const { return m_scale.physicalWidth(); }
    float physicalHeight() const { return m_scale.physicalHeight(); }
    // A new picture: its size in inches at screen resolution.
    void resetToScreenSize(int pixelWidth, int pixelHeight);
    // Restores a document's stored size (tab selection).
    void setPhysicalSize(float width, float height);
    Unit unit() const { return m_scale.unit(); }
    // Sets the unit and rebuilds the label's caption.
    void setUnit(Unit unit);
    // A click on the label or the unit box: the size in the other unit.
    void toggleUnit();
    // Edit, Format, Inches or Millimetres.
    void setUnitFromMenu(Unit unit);

    // ---- Lock Scaling: a newly opened picture gets the zoom and the width
    // of the one shown before. Take the snapshot before the new picture
    // comes in, finish after it became the working picture.
    bool lockScaling() const { return m_lock; }
    void setLockScaling(bool on) { m_lock = on; }
    struct OpenSnapshot {
        QString width;        // the previous picture's measured width as text
        float widthValue = 0; // and the width itself
        int zoom = 100;
        bool valid = false;
    };
    OpenSnapshot takeOpenSnapshot();
    void finishOpen(const OpenSnapshot& snapshot);

signals:
    void scaleChanged(float width, float height, Unit unit);
    void unitChanged(Unit unit);

private:
    void createWidgets();
    void showText();
    void afterEditChanged();
    bool applyScale(bool horizontal);
    void finishScale();

    ScaleModel& m_scale;
    PictureView& m_view;
    const CommandState& m_commands;
    QPointer<QWidget> m_group;
    ScaleCaption* m_label = nullptr;
    ScaleBox* m_edit = nullptr;
    bool m_lock = false;
};
