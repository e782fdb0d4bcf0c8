#pragma once
// The frame that the window manager will put around a top-level window,
// asked for before the window is mapped (_NET_REQUEST_FRAME_EXTENTS), so
// that the window can take its final size at once.

#include <QMargins>
#include <optional>

class QWidget;

// In the window's own (device-independent) pixels, each side rounded up.
// Nothing where the window system is not X11, the window manager does not
// offer the request, or its answer does not come within a moment.
std::optional<QMargins> RequestFrameExtents(QWidget& window);
