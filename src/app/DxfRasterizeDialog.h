#pragma once
#include "formats/dxf/DxfRasterizeOptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Asks for the pixel width at which a DXF drawing is rasterised.
class DxfRasterizeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfRasterizeDialog(QWidget* parent = nullptr);

    // Shows the dialog modally and returns what was chosen.
    static Dxf::RasterizeResult ask(QWidget* parent);

    const Dxf::RasterizeResult& rasterizeResult() const { return m_rasterize; }

    QLineEdit* widthEdit() const { return m_widthEdit; }
    // Kept hidden: the height follows from the drawing's extents.
    QLineEdit* heightEdit() const { return m_heightEdit; }
    QCheckBox* greyscaleCheck() const { return m_greyscaleCheck; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onOk();
    void onCancel();
    Dxf::RasterizeResult m_rasterize;
    QLineEdit* m_widthEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    QCheckBox* m_greyscaleCheck = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
