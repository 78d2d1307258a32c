#pragma once

// The crop canvas of the correction window: the photo area as a yellow box
// in the middle, the photo under it as it will be cropped, optionally the
// cropped-away part darkened. The wheel and a pinch zoom, a drag pans; each
// writes the whole correction through the binding. Nothing is rendered here:
// zoom and pan only move and scale the one image given.

#include "model/Adjustments.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"
#include "ui/controls/Binding.h"
#include "ui/correction/CropMath.h"

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>

class CropEditor : public QWidget {
    Q_OBJECT

public:
    CropEditor(Binding<Adjustments> a, PrintGeometry geometry, Preset preset, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void setGeometry(const PrintGeometry& geometry, const Preset& preset);
    void setDarken(bool darken);
    // The layout of the current size, image and correction.
    CropMath layout() const;

    // Whether a wheel's pixel deltas can be trusted: not on X11, where they
    // depend on the driver.
    static bool pixelDeltasUsable();

Q_SIGNALS:
    // After every write through the binding.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void write(const Adjustments& a);
    void pinch(double magnification, bool finished);

    Binding<Adjustments> m_a;
    PrintGeometry m_geometry;
    Preset m_preset;
    QImage m_image;
    bool m_darken = true;
    std::optional<QPointF> m_pressAt;   // where the button went down
    bool m_dragging = false;            // moved 1 point or more since
    std::optional<QPointF> m_dragStart; // offsets at the start of the drag
    std::optional<double> m_pinchStart; // zoom at the start of the pinch
    double m_nativeMagnification = 1;   // product of a native zoom gesture's steps
};
