#pragma once

// The zoom value and its range, the zoom button group and the zoom steps.
// Lengths are twips; the zoom is a whole percentage of the natural size
// (picture pixels times the screen's twips per pixel).
class ZoomModel {
public:
    static constexpr int Minimum = 10;
    static constexpr int LargeChange = 5; // wheel, track clicks
    static constexpr int Step = 10;       // Zoom In / Zoom Out

    // What the window fit needs, all in twips.
    struct FitGeometry {
        double innerWidth = 0;   // W
        double innerHeight = 0;  // H
        double outerHeight = 0;  // the window's outer height (zoom range)
        double vbarWidth = 0;
        double hbarHeight = 0;
        double originTop = 0;
    };

    void SetNaturalSize(double picW, double picH);
    double NaturalWidth() const { return picW_; }
    double NaturalHeight() const { return picH_; }

    // Maximum = round(round(outerHeight + 32700) / picH) x 100; ticks a tenth
    // of it. A picture of height 0 leaves both as they were. A maximum below
    // the minimum becomes the minimum so the slider stays usable.
    bool SetZoomRange(double outerHeight);

    // Fits the zoom to the width (or the whole window). Returns the value.
    int FitZoom(bool widthOnly, const FitGeometry& g);

    int Value() const { return value_; }
    int Maximum() const { return maximum_; }
    int TickSpacing() const { return ticks_; }
    // Any value outside minimum..maximum ends at the nearer bound.
    // Returns true when the value changed.
    bool SetValue(int v);
    void SetMaximum(int m);

    // Display size at the current zoom (single precision, as the display's is).
    float DisplayWidth() const;
    float DisplayHeight() const;
    float DisplayWidthAt(int percent) const;
    float DisplayHeightAt(int percent) const;

    // Button group "Zoom100", "FitWidth", "Fit".
    bool Zoom100Pressed() const { return zoom100_; }
    bool FitWidthPressed() const { return fitWidth_; }
    bool FitPressed() const { return fit_; }
    void ApplyZoom();        // releases Fit/FitWidth, Zoom100 pressed exactly at 100
    void ClearZoomButtons(); // releases all three
    void PressZoom100();
    void PressFitWidth();

    // The commands as a whole, including their button states. Each returns
    // true when the zoom value changed.
    bool ZoomIn();
    bool ZoomOut();
    bool Zoom100();
    bool ZoomToWidth(const FitGeometry& g);
    bool ZoomToWindow(const FitGeometry& g);
    // One wheel message: rotation <= 0 zooms out by 5, otherwise in by 5.
    bool Wheel(int rotation);
    // A press on the drawn track at x (track units = zoom values): outside
    // the thumb steps by 5 toward the press; on the thumb nothing.
    bool TrackPress(double x, double thumbLeft, double thumbWidth);
    // Dragging on the track keeps the thumb centred under the pointer.
    bool TrackDrag(double x, double thumbWidth);
    // Thumb left edge for the drawn track (value - thumb width, not below 0).
    static double ThumbLeft(int value, double thumbWidth);

private:
    int ComputeMaximum(double outerHeight, bool* ok) const;
    int Clamp(int v) const;

    double picW_ = 0;
    double picH_ = 0;
    int value_ = 100;
    int maximum_ = 1000;
    int ticks_ = 100;
    bool zoom100_ = false;
    bool fitWidth_ = false;
    bool fit_ = false;
};
