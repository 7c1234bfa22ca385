#pragma once

// The zoom value and its range, the zoom button group and the zoom steps.
// Lengths are twips; the zoom is a whole percentage of the natural size
// (picture pixels times the screen's twips per pixel).
class ZoomModel {
public:
    static constexpr int Minimum = 10;       // the usual lower bound
    static constexpr int LowestMinimum = 1;  // for pictures far larger than the window
    static constexpr int LeastMaximum = 800; // every picture can be enlarged this far
    static constexpr int LargeChange = 5;    // wheel, track clicks
    static constexpr int Step = 10;          // Zoom In / Zoom Out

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

    // Maximum = round(round(outerHeight + 32700) / picH) x 100, but at least
    // LeastMaximum; ticks a tenth of it. Minimum = the zoom that shows the
    // whole picture in the window when that is below Minimum (not below
    // LowestMinimum), else Minimum. A picture of size 0 leaves the range as
    // it was.
    bool SetZoomRange(const FitGeometry& g);

    // The largest whole zoom at which the whole picture fits the window
    // (at least LowestMinimum); 0 without a picture.
    int WholeFitZoom(const FitGeometry& g) const;

    // Fits the zoom to the width, or the whole picture into the window.
    // Returns the value.
    int FitZoom(bool widthOnly, const FitGeometry& g);

    int Value() const { return value_; }
    int RangeMinimum() const { return minimum_; }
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
    int minimum_ = Minimum;
    int maximum_ = 1000;
    int ticks_ = 100;
    bool zoom100_ = false;
    bool fitWidth_ = false;
    bool fit_ = false;
};
