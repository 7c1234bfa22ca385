#pragma once
// The picture area of the main window: display, rulers, scroll bars, the
// scale box and the zoom widget, tied to the zoom, scale and pointer models.
//
// Embedding it in a main window:
//   auto* area = new QWidget;                   // the central widget
//   auto* view = new ViewController(area, this);
//   addToolBar(view->BuildToolbar(this));       // tbToolBar with its keyed actions
//   (the status strip has its own size grip: put it below the central widget,
//   or into a QStatusBar with setSizeGripEnabled(false))
//   view->StyleToolbars(menuBar());
//   view->SetTabStrip(tsMain);                  // optional; laid out by ArrangeWorkspace
//   connect(view, &ViewController::commandTriggered, ...);   // Open, Print, Notes...
//   connect(view, &ViewController::editMenuRequested, ...);  // pop up the Edit menu
//   connect(view, &ViewController::commandStateChanged, ...); // sync menu items from CommandState()
//   connect(view, &ViewController::zoomChanged / scaleChanged, ...); // store in the document
// Opening a file: snap = TakeOpenSnapshot(); read it; SetPicture(image)
//   (shares the pixels); SetZoomRange(); add the tab; SetTool(Tool::Hand);
//   SetScaleText(record width) when the file has a record; FinishOpen(snap).
// Selecting a tab: SetPicture(slot picture); SetPhysicalSize(slot sizes);
//   SetZoomValue(slot zoom); SetScaleText/SetUnit from the record;
//   UpdateStatusSize(); ClearZoomButtons(); ZoomChangeReaction().
// An edit: SetPicture(edited); RefreshView("", ZoomValue()).
// No document left: ShowNoDocument().
// The area's own coordinates are the window's client coordinates minus the
// host's toolbar and status bar (SetToolbarHeight/SetStatusHeight when not).
#include "view/models/CommandTable.h"
#include "view/models/PointerTools.h"
#include "view/models/ScaleModel.h"
#include "view/models/ZoomModel.h"

#include <QImage>
#include <QLineF>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QAction;
class QIcon;
class QActionGroup;
class QMenuBar;
class QMouseEvent;
class QScrollBar;
class QToolBar;
class QWheelEvent;
class QWidget;
class ClickLabel;
class ScaleCaption;
class CloseButton;
class DisplayWidget;
class RulerWidget;
class ScaleBox;
class StatusStrip;
class ZoomWidget;

class ViewController : public QObject {
    Q_OBJECT
public:
    using Tool = PointerTools::Tool;

    // Reads the settings "UnitOfMeasure", "Lock", "Crosshairs" and "Rulers".
    explicit ViewController(QWidget* pictureArea, QObject* parent = nullptr);
    ~ViewController() override;

    // ---- the host's widgets
    QToolBar* buildToolbar(QWidget* parent);
    QToolBar* toolbar() const { return m_toolbar; }
    QAction* toolbarAction(const QString& key) const;
    QWidget* statusStrip() const;
    QWidget* closeButtonWidget() const;
    QWidget* scaleGroup() const { return m_scaleGroup; }
    ZoomWidget* zoomSlider() const { return m_zoomWidget.data(); }
    ScaleBox* scaleTextBox() const { return m_scaleBox; }
    DisplayWidget* display() const { return m_display; }
    void setTabStrip(QWidget* tabs);
    void setToolbarHeight(double twips) { m_toolbarHeight = twips; }
    void setStatusHeight(double twips) { m_statusHeight = twips; }
    // Themed look: gradient toolbar, ruler bands, zoom widget in place of the
    // hidden ZoomIn/ZoomOut buttons, drawn status strip; the menu bar colour.
    void styleToolbars(QMenuBar* menuBar = nullptr);

    // ---- the working picture
    // The picture's change reaction: shares the pixels, resets the physical
    // size to inches at screen resolution, enables the document commands.
    void setPicture(const QImage& picture);
    // No document: display emptied and hidden, document commands disabled.
    void showNoDocument();
    const QImage& picture() const;
    bool hasPicture() const;

    // ---- zoom and scrolling
    void setZoomRange();
    void fitZoom(bool widthOnly);
    void refreshView(const QString& operation, int percent);
    void applyZoom();
    void clearZoomButtons();
    int zoomValue() const { return m_zoom.value(); }
    int zoomMaximum() const { return m_zoom.maximum(); }
    // Assigning the zoom runs its change reaction when the value changes.
    void setZoomValue(int value);
    void zoomChangeReaction();
    void zoomIn();
    void zoomOut();
    void zoom100();
    void zoomToWidth();
    void zoomToWindow();
    void mouseWheel(int rotation);
    // "+" and "-": the window sees every key first through this
    // controller's application-wide filter, which calls this; the key is
    // not consumed and still reaches the focused control.
    bool handleZoomKey(QChar c);
    int zoomMinimum() const { return m_zoom.rangeMinimum(); }
    void setPreviewShowing(bool on) { m_preview = on; }
    const ZoomModel& zoom() const { return m_zoom; }

    // ---- scale and units
    void setScale();
    void measureScaleLine();
    void fullWidthScale(float width);
    // Scale box = the physical width (measured across the display).
    void fullWidthMeasurement();
    void toggleUnit();
    void setUnitFromMenu(Unit unit);
    float physicalWidth() const { return m_scale.physicalWidth(); }
    float physicalHeight() const { return m_scale.physicalHeight(); }
    // Restores a document's stored size (tab selection).
    void setPhysicalSize(float width, float height);
    Unit unit() const { return m_scale.unit(); }
    // Sets the unit and rebuilds the scale label's caption.
    void setUnit(Unit unit);
    QString scaleText() const;
    void setScaleText(const QString& text);
    bool lockScaling() const { return m_lock; }
    void setLockScaling(bool on);
    const ScaleModel& scale() const { return m_scale; }

    // Opening a file with Lock Scaling: take the snapshot before the new
    // picture comes in, finish after it became the working picture.
    struct OpenSnapshot {
        QString width; // the previous picture's measured width as text
        float widthValue = 0; // and the width itself
        int zoom = 100;
        bool valid = false;
    };
    OpenSnapshot takeOpenSnapshot();
    void finishOpen(const OpenSnapshot& s);

    // ---- pointer tools
    void setTool(Tool t);
    Tool currentTool() const { return m_tool; }
    QChar direction() const { return m_scale.direction(); }
    void setShowCrosshairs(bool on);
    bool showCrosshairs() const { return m_crosshairs; }
    void selectAll();
    QLineF scaleLine() const;          // twips, area coordinates at the current zoom and scroll
    ScaleModel::Line scaleLinePixels() const { return m_scale.scaleLine(); }
    bool scaleLineVisible() const { return m_lineShown; }
    QRectF cropRect() const;           // twips, area coordinates
    bool cropRectVisible() const { return m_crop.shown; }
    // Crop rectangle in picture pixels (for Copy and Crop).
    QRect cropPixels() const;
    void hideScaleLineAndCrop();

    // ---- rulers
    void drawRulers();
    void setShowRulers(bool on);
    bool showRulers() const { return m_rulers; }
    QPointF displayOrigin() const { return QPointF(m_originLeft, m_originTop); }

    // ---- layout
    void arrangeWorkspace();
    void arrangeWorkspace(const QVector<double>& tabWidthsTwips);
    QRectF displayRectTwips() const;
    double twipsPerPixel() const { return m_tpp; }

    // ---- toolbar and command state
    void dispatchToolbar(const QString& key);
    void enableDocumentCommands();
    void disableDocumentCommands();
    const CommandTable::State& commandState() const { return m_cmd; }
    void setPrinterName(const QString& name);
    QString statusText() const;
    void updateStatusSize();

signals:
    void zoomChanged(int percent);
    void scaleChanged(float width, float height, Unit unit);
    void unitChanged(Unit unit);
    void scaleLineChanged(const QLineF& twips);
    void cropRectChanged(const QRectF& twips);
    void editMenuRequested(const QPoint& globalPos);
    void commandTriggered(const QString& key);
    void commandStateChanged();
    void closeRequested();
    void statusTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScaleModel::Frame scaleFrame() const;
    // A picture point (pixels) in the area's twips at the current zoom and scroll.
    QPointF pictureToArea(double x, double y) const;
    PointerTools::Display toolDisplay() const;
    ZoomModel::FitGeometry fitGeometry() const;
    double areaWidth() const;
    double areaHeight() const;
    double vBarWidth() const;
    double hBarHeight() const;
    int toPx(double twips) const;
    QRect toPx(const QRectF& twips) const;
    void syncDisplay();
    void syncOverlays();
    void syncCommands();
    void syncZoomButtons();
    void keepDisplayInsideOrigin();
    void horizontalScrolled(int value);
    void verticalScrolled(int value);
    void showCrosshairLines(bool on);
    void afterScaleBoxChanged();
    bool applyScale(bool horizontal);
    void finishScale();
    QIcon iconFor(const QString& key) const;
    void disableCropCommands();
    bool windowIsForeground() const;
    void setCloseVisible(bool on);
    // The toolbar's width from its left end through `last`, leaving out `without`.
    int toolbarWidthThrough(const QAction* last, const QSet<QAction*>& without) const;
    void fitToolbarToWidth();

    void onPress(QMouseEvent* e);
    void onMove(QMouseEvent* e);
    void onRelease(QMouseEvent* e);
    void onWheel(QWheelEvent* e);

    QPointer<QWidget> m_area;
    DisplayWidget* m_display = nullptr;
    RulerWidget* m_rulerH = nullptr;
    RulerWidget* m_rulerV = nullptr;
    ClickLabel* m_unitBox = nullptr;
    QScrollBar* m_hbar = nullptr;
    QScrollBar* m_vbar = nullptr;
    QWidget* m_corner = nullptr;
    QPointer<QWidget> m_tabs;
    QToolBar* m_toolbar = nullptr;
    QPointer<QWidget> m_scaleGroup;
    ScaleCaption* m_scaleLabel = nullptr;
    ScaleBox* m_scaleBox = nullptr;
    QPointer<ZoomWidget> m_zoomWidget;
    QPointer<CloseButton> m_close;
    QPointer<::StatusStrip> m_status;
    QActionGroup* m_groupA = nullptr;
    QActionGroup* m_groupB = nullptr;
    QAction* m_zoomAction = nullptr;
    QAction* m_scaleAction = nullptr;
    QList<QPointer<QAction>> m_narrowHidden; // buttons dropped for a narrow toolbar
    QAction* m_closeAction = nullptr;

    ZoomModel m_zoom;
    ScaleModel m_scale;
    CommandTable::State m_cmd;
    QString m_printerName;

    double m_tpp = 15;
    double m_toolbarHeight = 0;
    double m_statusHeight = 0;
    double m_originLeft = 0, m_originTop = 0;
    double m_dispLeft = 0, m_dispTop = 0, m_dispW = 0, m_dispH = 0;
    bool m_dispVisible = false;
    int m_pixelW = 0, m_pixelH = 0;

    Tool m_tool = Tool::Hand;
    bool m_crosshairs = false;
    bool m_crossShown = false;
    QPointF m_crossAt;
    bool m_rulers = true;
    bool m_lock = false;
    bool m_preview = false;
    bool m_lineShown = false;
    PointerTools::CropRect m_crop;
    PointerTools::HandAnchor m_anchor;
    bool m_closeClicked = false;
    bool m_pressInside = false;
    bool m_leftDown = false;
};
