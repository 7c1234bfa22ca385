#pragma once
#include "view/models/PointerTools.h"
#include "view/models/ScaleModel.h"
#include "view/models/ZoomModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVector>

class ClickLabel;
class CommandState;
class DisplayWidget;
class QScrollBar;
class RulerWidget;
class StatusStrip;
class ZoomWidget;

// The working picture in the picture area: the display at the zoom, the
// scroll bars, the rulers with the unit box in their corner, the tab strip's
// place beside the horizontal bar, and the status strip's size text.
// Lengths are twips in the area's coordinates unless named otherwise; the
// area's coordinates are the window's client coordinates minus the host's
// toolbar and status bar (setToolbarHeight/setStatusHeight when not).
class PictureView : public QObject {
    Q_OBJECT
public:
    PictureView(QWidget* area, ZoomWidget* zoomSlider, const ScaleModel& scale, const CommandState& commands,
                QObject* parent = nullptr);
    ~PictureView() override;

    DisplayWidget* display() const { return m_display; }
    ClickLabel* unitBox() const { return m_unitBox; }
    StatusStrip* statusStrip() const;
    ZoomWidget* zoomSlider() const;
    QScrollBar* horizontalScrollBar() const { return m_horizontalBar; }
    QScrollBar* verticalScrollBar() const { return m_verticalBar; }
    void setTabStrip(QWidget* tabs);
    void setToolbarHeight(double twips) { m_toolbarHeight = twips; }
    void setStatusHeight(double twips) { m_statusHeight = twips; }
    void setPreviewShowing(bool on) { m_preview = on; }

    // ---- the working picture
    // Shares the pixels; the display takes the picture's natural size.
    void setPicture(const QImage& picture);
    void clearPicture();
    const QImage& picture() const;
    bool hasPicture() const;
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    // The picture the scale line lies on, as the scale model needs it.
    ScaleModel::Frame scaleFrame() const;

    // ---- the display's place
    double twipsPerPixel() const { return m_tpp; }
    QRectF displayRectTwips() const;
    PointerTools::Display displayGeometry() const;
    bool displayShown() const { return m_displayShown; }
    // Shows the display again after a mouse-up.
    void showDisplay();
    QPointF displayOrigin() const { return QPointF(m_originLeft, m_originTop); }
    // A picture point (pixels) in the area's twips at the current zoom and scroll.
    QPointF pictureToArea(double x, double y) const;

    // ---- zoom
    void setZoomRange();
    int zoomValue() const { return m_zoom.value(); }
    int zoomMinimum() const { return m_zoom.rangeMinimum(); }
    int zoomMaximum() const { return m_zoom.maximum(); }
    const ZoomModel& zoom() const { return m_zoom; }
    // A new value lays the display out at it.
    void setZoomValue(int value);
    // Lays the display out again at the zoom in use, as a new value does
    // (a selected document, a returning preview).
    void refreshZoom();
    // Marks the zoom buttons for the zoom in use, reports the zoom and
    // redraws the rulers.
    void applyZoom();
    void clearZoomButtons();
    void zoomIn();
    void zoomOut();
    void zoom100();
    void zoomToWidth();
    void zoomToWindow();
    // One wheel message: out for rotation <= 0, else in.
    void wheelZoom(int rotation);
    // Lays the display out at `percent` (0: at its current size) where the
    // scroll bars are, and the workspace and status text around it.
    void layOutDisplay(int percent = 0);

    // ---- rulers, workspace, status
    void drawRulers();
    void setShowRulers(bool on);
    bool showRulers() const { return m_rulers; }
    void arrangeWorkspace();
    void arrangeWorkspace(const QVector<double>& tabWidthsTwips);
    // With the document commands: scroll bars, corner box and tab strip.
    void showScrollBars(bool on);
    void updateStatusText();
    QString statusText() const;

signals:
    // The display moved or was laid out: the overlays follow.
    void displayMoved();
    // A new zoom value, before the display is laid out at it.
    void zoomValueChanged();
    void zoomChanged(int percent);
    // The zoom model's button states may have changed.
    void zoomButtonsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void showNewZoom();
    void finishZoom();
    void showZoomRange();
    ZoomModel::FitGeometry fitGeometry() const;
    double areaWidth() const;
    double areaHeight() const;
    double verticalBarWidth() const;
    double horizontalBarHeight() const;
    int toPixels(double twips) const;
    QRect toPixels(const QRectF& twips) const;
    void syncDisplay();
    void keepDisplayInsideOrigin();
    void horizontalScrolled(int value);
    void verticalScrolled(int value);

    QPointer<QWidget> m_area;
    QPointer<ZoomWidget> m_zoomSlider;
    const ScaleModel& m_scale;
    const CommandState& m_commands;
    DisplayWidget* m_display = nullptr;
    RulerWidget* m_horizontalRuler = nullptr;
    RulerWidget* m_verticalRuler = nullptr;
    ClickLabel* m_unitBox = nullptr;
    QScrollBar* m_horizontalBar = nullptr;
    QScrollBar* m_verticalBar = nullptr;
    QWidget* m_scrollCorner = nullptr;
    QPointer<QWidget> m_tabs;
    QPointer<StatusStrip> m_status;

    ZoomModel m_zoom;
    double m_tpp = 15;
    double m_toolbarHeight = 0;
    double m_statusHeight = 0;
    double m_originLeft = 0, m_originTop = 0;
    double m_displayLeft = 0, m_displayTop = 0, m_displayWidth = 0, m_displayHeight = 0;
    bool m_displayShown = false;
    int m_pixelWidth = 0, m_pixelHeight = 0;
    bool m_rulers = true;
    bool m_preview = false;
};
