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

    QLineEdit* txtdxfWidth = nullptr;
    QLineEdit* txtdxfHeight = nullptr;
    QCheckBox* chkGreyscale = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onOk();
    void onCancel();
    Dxf::RasterizeResult m_rasterize;
};
