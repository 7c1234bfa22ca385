#pragma once
#include "edit/ToneForm.h"

#include <QDialog>
#include <QImage>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// "Brightness/Contrast": three sliders with their boxes, and a live
// preview on a reduced copy of the picture.
class ToneDialog : public QDialog {
    Q_OBJECT
public:
    enum Value { Brightness, Contrast, Gamma };

    explicit ToneDialog(const QImage& picture, QWidget* parent = nullptr);

    // Shows the dialog modally: the adjustment to make, none when
    // cancelled or when it changes nothing.
    static std::optional<ToneAdjustment> ask(const QImage& picture, QWidget* parent);

    // The chosen adjustment once accepted; none before and when cancelled.
    std::optional<ToneAdjustment> result() const;
    const ToneForm& form() const { return m_form; }
    const QImage& previewImage() const { return m_preview; }
    // How long the last preview update took.
    qint64 lastPreviewNanoseconds() const { return m_previewNs; }

    QSlider* slider(Value v) const { return m_rows[v].slider; }
    QLineEdit* box(Value v) const { return m_rows[v].box; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    struct Row {
        QSlider* slider = nullptr;
        QLineEdit* box = nullptr;
        int ToneForm::*value = nullptr;
    };
    void sliderMoved(Value v, int value);
    void boxChanged(Value v, const QString& text);
    void updatePreview();

    ToneForm m_form;
    QImage m_reduced;
    QImage m_preview;
    qint64 m_previewNs = 0;
    bool m_accepted = false;
    Row m_rows[3];
    QLabel* m_previewLabel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
