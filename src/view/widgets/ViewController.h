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
    QToolBar* BuildToolbar(QWidget* parent);
    QToolBar* Toolbar() const { return toolbar_; }
    QAction* ToolbarAction(const QString& key) const;
    QWidget* StatusStrip() const;
    QWidget* CloseButtonWidget() const;
    QWidget* ScaleGroup() const { return scaleGroup_; }
    ZoomWidget* ZoomSlider() const { return zoomWidget_.data(); }
    ScaleBox* ScaleTextBox() const { return scaleBox_; }
    DisplayWidget* Display() const { return display_; }
    void SetTabStrip(QWidget* tabs);
    void SetToolbarHeight(double twips) { toolbarHeight_ = twips; }
    void SetStatusHeight(double twips) { statusHeight_ = twips; }
    // Themed look: gradient toolbar, ruler bands, zoom widget in place of the
    // hidden ZoomIn/ZoomOut buttons, drawn status strip; the menu bar colour.
    void StyleToolbars(QMenuBar* menuBar = nullptr);

    // ---- the working picture
    // The picture's change reaction: shares the pixels, resets the physical
    // size to inches at screen resolution, enables the document commands.
    void SetPicture(const QImage& picture);
    // No document: display emptied and hidden, document commands disabled.
    void ShowNoDocument();
    const QImage& Picture() const;
    bool HasPicture() const;

    // ---- zoom and scrolling
    void SetZoomRange();
    void FitZoom(bool widthOnly);
    void RefreshView(const QString& operation, int percent);
    void ApplyZoom();
    void ClearZoomButtons();
    int ZoomValue() const { return zoom_.Value(); }
    int ZoomMaximum() const { return zoom_.Maximum(); }
    // Assigning the zoom runs its change reaction when the value changes.
    void SetZoomValue(int value);
    void ZoomChangeReaction();
    void ZoomIn();
    void ZoomOut();
    void Zoom100();
    void ZoomToWidth();
    void ZoomToWindow();
    void MouseWheel(int rotation);
    // "+" and "-": the window sees every key first through this
    // controller's application-wide filter, which calls this; the key is
    // not consumed and still reaches the focused control.
    bool HandleZoomKey(QChar c);
    int ZoomMinimum() const { return zoom_.RangeMinimum(); }
    void SetPreviewShowing(bool on) { preview_ = on; }
    const ZoomModel& Zoom() const { return zoom_; }

    // ---- scale and units
    void SetScale();
    void MeasureScaleLine();
    void FullWidthScale(float width);
    // Scale box = the physical width (measured across the display).
    void FullWidthMeasurement();
    void ToggleUnit();
    void SetUnitFromMenu(const QString& unit);
    float PhysicalWidth() const { return scale_.PhysicalWidth(); }
    float PhysicalHeight() const { return scale_.PhysicalHeight(); }
    // Restores a document's stored size (tab selection).
    void SetPhysicalSize(float width, float height);
    QString Unit() const { return scale_.Unit(); }
    // Sets the unit and rebuilds the scale label's caption.
    void SetUnit(const QString& unit);
    QString ScaleText() const;
    void SetScaleText(const QString& text);
    bool LockScaling() const { return lock_; }
    void SetLockScaling(bool on);
    const ScaleModel& Scale() const { return scale_; }

    // Opening a file with Lock Scaling: take the snapshot before the new
    // picture comes in, finish after it became the working picture.
    struct OpenSnapshot {
        QString width; // the previous picture's measured width as text
        float widthValue = 0; // and the width itself
        int zoom = 100;
        bool valid = false;
    };
    OpenSnapshot TakeOpenSnapshot();
    void FinishOpen(const OpenSnapshot& s);

    // ---- pointer tools
    void SetTool(Tool t);
    Tool CurrentTool() const { return tool_; }
    QChar Direction() const { return scale_.Direction(); }
    void SetShowCrosshairs(bool on);
    bool ShowCrosshairs() const { return crosshairs_; }
    void SelectAll();
    QLineF ScaleLine() const;          // twips, area coordinates at the current zoom and scroll
    ScaleModel::Line ScaleLinePixels() const { return scale_.ScaleLine(); }
    bool ScaleLineVisible() const { return lineShown_; }
    QRectF CropRect() const;           // twips, area coordinates
    bool CropRectVisible() const { return crop_.shown; }
    // Crop rectangle in picture pixels (for Copy and Crop).
    QRect CropPixels() const;
    void HideScaleLineAndCrop();

    // ---- rulers
    void DrawRulers();
    void SetShowRulers(bool on);
    bool ShowRulers() const { return rulers_; }
    QPointF DisplayOrigin() const { return QPointF(originLeft_, originTop_); }

    // ---- layout
    void ArrangeWorkspace();
    void ArrangeWorkspace(const QVector<double>& tabWidthsTwips);
    QRectF DisplayRectTwips() const;
    double TwipsPerPixel() const { return tpp_; }

    // ---- toolbar and command state
    void DispatchToolbar(const QString& key);
    void EnableDocumentCommands();
    void DisableDocumentCommands();
    const CommandTable::State& CommandState() const { return cmd_; }
    void SetPrinterName(const QString& name);
    QString StatusText() const;
    void UpdateStatusSize();

signals:
    void zoomChanged(int percent);
    void scaleChanged(float width, float height, const QString& unit);
    void unitChanged(const QString& unit);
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
    ScaleModel::Frame ScaleFrame() const;
    // A picture point (pixels) in the area's twips at the current zoom and scroll.
    QPointF PictureToArea(double x, double y) const;
    PointerTools::Display ToolDisplay() const;
    ZoomModel::FitGeometry FitGeometry() const;
    double AreaWidth() const;
    double AreaHeight() const;
    double VBarWidth() const;
    double HBarHeight() const;
    int ToPx(double twips) const;
    QRect ToPx(const QRectF& twips) const;
    void SyncDisplay();
    void SyncOverlays();
    void SyncCommands();
    void SyncZoomButtons();
    void KeepDisplayInsideOrigin();
    void HorizontalScrolled(int value);
    void VerticalScrolled(int value);
    void ShowCrosshairLines(bool on);
    void AfterScaleBoxChanged();
    bool ApplyScale(bool horizontal);
    void FinishScale();
    QIcon IconFor(const QString& key) const;
    void DisableCropCommands();
    bool WindowIsForeground() const;
    void SetCloseVisible(bool on);
    // The toolbar's width from its left end through `last`, leaving out `without`.
    int ToolbarWidthThrough(const QAction* last, const QSet<QAction*>& without) const;
    void FitToolbarToWidth();

    void OnPress(QMouseEvent* e);
    void OnMove(QMouseEvent* e);
    void OnRelease(QMouseEvent* e);
    void OnWheel(QWheelEvent* e);

    QPointer<QWidget> area_;
    DisplayWidget* display_ = nullptr;
    RulerWidget* rulerH_ = nullptr;
    RulerWidget* rulerV_ = nullptr;
    ClickLabel* unitBox_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QWidget* corner_ = nullptr;
    QPointer<QWidget> tabs_;
    QToolBar* toolbar_ = nullptr;
    QPointer<QWidget> scaleGroup_;
    ScaleCaption* scaleLabel_ = nullptr;
    ScaleBox* scaleBox_ = nullptr;
    QPointer<ZoomWidget> zoomWidget_;
    QPointer<CloseButton> close_;
    QPointer<::StatusStrip> status_;
    QActionGroup* groupA_ = nullptr;
    QActionGroup* groupB_ = nullptr;
    QAction* zoomAction_ = nullptr;
    QAction* scaleAction_ = nullptr;
    QList<QPointer<QAction>> narrowHidden_; // buttons dropped for a narrow toolbar
    QAction* closeAction_ = nullptr;

    ZoomModel zoom_;
    ScaleModel scale_;
    CommandTable::State cmd_;
    QString printerName_;

    double tpp_ = 15;
    double toolbarHeight_ = 0;
    double statusHeight_ = 0;
    double originLeft_ = 0, originTop_ = 0;
    double dispLeft_ = 0, dispTop_ = 0, dispW_ = 0, dispH_ = 0;
    bool dispVisible_ = false;
    int pixelW_ = 0, pixelH_ = 0;

    Tool tool_ = Tool::Hand;
    bool crosshairs_ = false;
    bool crossShown_ = false;
    QPointF crossAt_;
    bool rulers_ = true;
    bool lock_ = false;
    bool preview_ = false;
    bool lineShown_ = false;
    PointerTools::CropRect crop_;
    PointerTools::HandAnchor anchor_;
    bool closeClicked_ = false;
    bool pressInside_ = false;
    bool leftDown_ = false;
};
