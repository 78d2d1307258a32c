#pragma once

// The program's look: style, palette and font for every window.

class QApplication;
class QPalette;

namespace Theme {

// The look of every window, whatever the desktop's theme: Fusion with the
// classic buttons, a fixed light palette and DejaVu Sans at 12 pixels.
// Called once at start-up, before the first window is made.
void apply(QApplication& app);

// The light palette by itself (also for a window that must stay light).
QPalette palette();

} // namespace Theme
