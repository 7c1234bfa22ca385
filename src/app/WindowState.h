#pragma once

class QWidget;

// The main window's placement and state in the settings. The placement is
// stored only while the window is shown and neither minimised, maximised
// nor full screen; the state (normal, minimised, maximised) always.
namespace WindowState {
// The stored placement, or on a first start a window for working in; then
// the stored state.
void restore(QWidget& window);
void storePlacement(const QWidget& window);
void storeState(const QWidget& window);
}
