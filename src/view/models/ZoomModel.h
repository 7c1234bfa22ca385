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

    void setNaturalSize(double width, double height);
    double naturalWidth() const { return m_naturalWidth; }
    double naturalHeight() const { return m_naturalHeight; }

    // Maximum = round(round(outerHeight + 32700) / naturalHeight) x 100, but
    // at least LeastMaximum. Minimum = the zoom that
    // shows the whole picture in the window when that is below Minimum (not
    // below LowestMinimum), else Minimum. A picture of size 0 leaves the
    // range as it was.
    bool setZoomRange(const FitGeometry& g);

    // The largest whole zoom at which the whole picture fits the window
    // (at least LowestMinimum); 0 without a picture.
    int wholeFitZoom(const FitGeometry& g) const;

    // Fits the zoom to the width, or the whole picture into the window.
    // Returns the value.
    int fitZoom(bool widthOnly, const FitGeometry& g);

    int value() const { return m_value; }
    int rangeMinimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // Any value outside minimum..maximum ends at the nearer bound. A new
    // value releases Fit and Zoom to Width and presses Zoom to 100% exactly
    // at 100. Returns true when the value changed.
    bool setValue(int v);
    void setMaximum(int m);

    // Display size at the current zoom (single precision, as the display's is).
    float displayWidth() const;
    float displayHeight() const;
    float displayWidthAt(int percent) const;
    float displayHeightAt(int percent) const;

    // Button group "Zoom100", "FitWidth", "Fit".
    bool zoom100Pressed() const { return m_zoom100; }
    bool fitWidthPressed() const { return m_fitWidth; }
    bool fitPressed() const { return m_fit; }
    void applyZoom();        // releases Fit/FitWidth, Zoom100 pressed exactly at 100
    void clearZoomButtons(); // releases all three
    void pressZoom100();
    void pressFitWidth();

    // The commands, including their button states. Each returns true when
    // the zoom value changed.
    bool zoomIn();  // by Step; all three buttons released
    bool zoomOut();
    bool zoom100(); // Zoom to 100% pressed
    bool zoomToWidth(const FitGeometry& g); // Zoom to Width pressed
    bool zoomToWindow(const FitGeometry& g);
    // One wheel message: rotation <= 0 zooms out by 5, otherwise in by 5.
    bool wheel(int rotation);
    // A press on the drawn track at x (track units = zoom values): outside
    // the thumb steps by 5 toward the press; on the thumb nothing.
    bool trackPress(double x, double thumbLeft, double thumbWidth);
    // Dragging on the track keeps the thumb centred under the pointer.
    bool trackDrag(double x, double thumbWidth);
    // Thumb left edge for the drawn track (value - thumb width, not below 0).
    static double thumbLeft(int value, double thumbWidth);

private:
    int computeMaximum(double outerHeight, bool* ok) const;
    int clamp(int v) const;

    double m_naturalWidth = 0;
    double m_naturalHeight = 0;
    int m_value = 100;
    int m_minimum = Minimum;
    int m_maximum = 1000;
    bool m_zoom100 = false;
    bool m_fitWidth = false;
    bool m_fit = false;
};
