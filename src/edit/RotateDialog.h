#pragma once
#include "edit/RotateForm.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Rotate": the angle, the direction and a preview of the turned picture.
class RotateDialog : public QDialog {
    Q_OBJECT
public:
    explicit RotateDialog(const QImage& picture, QWidget* parent = nullptr);

    // Shows the dialog modally. The counter-clockwise angle to turn by; 0
    // when cancelled or for no turn.
    static double ask(const QImage& picture, QWidget* parent);

    // The chosen angle once accepted, 0 before and when cancelled.
    double angleCcw() const { return m_accepted ? m_form.angleCcw() : 0; }
    const RotateForm& form() const { return m_form; }
    const QImage& previewImage() const { return m_preview; }

    QLineEdit* angleBox() const { return m_angleBox; }
    QRadioButton* clockwiseButton() const { return m_clockwise; }
    QRadioButton* counterClockwiseButton() const { return m_counterClockwise; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Shows a warning; a message box unless replaced (tests).
    std::function<void(const QString&)> showWarning;

private:
    void updatePreview();
    void onOk();

    static constexpr int PreviewSide = 300;
    RotateForm m_form;
    QImage m_reduced;
    QImage m_preview;
    bool m_accepted = false;
    QLabel* m_previewLabel = nullptr;
    QLineEdit* m_angleBox = nullptr;
    QRadioButton* m_clockwise = nullptr;
    QRadioButton* m_counterClockwise = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
