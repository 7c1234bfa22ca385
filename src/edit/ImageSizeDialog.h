#pragma once
#include "core/Units.h"
#include "edit/ImageSizeForm.h"

#include <QDialog>
#include <QSizeF>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Image Size": the new pixel size of the picture and the filter that
// resamples it. The printed size stays what it is.
class ImageSizeDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QSize size;
        ResampleFilter filter;
    };

    // pixels: the picture's size; physical and unit: its printed size.
    ImageSizeDialog(QSize pixels, QSizeF physical, Unit unit, QWidget* parent = nullptr);

    // Shows the dialog modally; none when cancelled.
    static std::optional<Choice> ask(QSize pixels, QSizeF physical, Unit unit, QWidget* parent);
    std::optional<Choice> result() const;
    const ImageSizeForm& form() const { return m_form; }

    QLineEdit* widthBox() const { return m_width; }
    QLineEdit* heightBox() const { return m_height; }
    QComboBox* widthUnitBox() const { return m_widthUnit; }
    QComboBox* heightUnitBox() const { return m_heightUnit; }
    QCheckBox* lockBox() const { return m_lock; }
    QComboBox* filterBox() const { return m_filter; }
    QLabel* resolutionLabel() const { return m_info; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showForm();

    ImageSizeForm m_form;
    QSizeF m_physical;
    Unit m_unit;
    bool m_accepted = false;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QComboBox* m_widthUnit = nullptr;
    QComboBox* m_heightUnit = nullptr;
    QCheckBox* m_lock = nullptr;
    QComboBox* m_filter = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
