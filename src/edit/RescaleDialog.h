#pragma once
#include "core/Units.h"
#include "edit/RescaleForm.h"

#include <QDialog>
#include <QImage>
#include <QSizeF>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class RescalePreview;

// "Rescale": a percentage of the printed size, with a preview of the
// picture at that percentage over its present outline. The pixels stay.
class RescaleDialog : public QDialog {
    Q_OBJECT
public:
    RescaleDialog(const QImage& picture, QSizeF physical, Unit unit, QWidget* parent = nullptr);

    // Shows the dialog modally: the factor to multiply the printed size by,
    // 0 when cancelled.
    static double ask(const QImage& picture, QSizeF physical, Unit unit, QWidget* parent);
    double factor() const { return m_accepted ? m_form.factor() : 0; }
    const RescaleForm& form() const { return m_form; }

    QSlider* slider() const { return m_slider; }
    QLineEdit* percentBox() const { return m_box; }
    QLabel* sizeLabel() const { return m_size; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QRectF previewRect() const;

private:
    void showForm();

    RescaleForm m_form;
    QSizeF m_physical;
    Unit m_unit;
    bool m_accepted = false;
    RescalePreview* m_preview = nullptr;
    QSlider* m_slider = nullptr;
    QLineEdit* m_box = nullptr;
    QLabel* m_size = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
