/*
 * Implements the crop preview. It paints the photo and the crop box, and turns wheel, drag and
 * pinch input into new zoom and offset values. paintEvent and every handler recompute CropMath
 * from the widget size, image size, current Adjustments, preset and geometry, so no placement is
 * cached. Changes go through write(), which sets the binding, repaints and emits changed(). Zoom
 * and pan are refused whenever that layout reports locked.
 */
#include "ui/correction/CropEditor.h"

#include <QGestureEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QWheelEvent>
#include <cmath>

CropEditor::CropEditor(Binding<Adjustments> a, PrintGeometry geometry, Preset preset, QWidget* parent)
    : QWidget(parent), m_a(std::move(a)), m_geometry(std::move(geometry)), m_preset(std::move(preset))
{
    // With tracking off, move events arrive only while a button is held.
    setMouseTracking(false);
    grabGesture(Qt::PinchGesture);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

void CropEditor::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void CropEditor::setGeometry(const PrintGeometry& geometry, const Preset& preset)
{
    m_geometry = geometry;
    m_preset = preset;
    update();
}

void CropEditor::setDarken(bool darken)
{
    m_darken = darken;
    update();
}

CropMath CropEditor::layout() const
{
    return CropMath::layout(QSizeF(size()), QSizeF(m_image.size()), m_a.get(), m_preset, m_geometry);
}

// Pixel deltas are used on every platform except xcb.
bool CropEditor::pixelDeltasUsable() { return QGuiApplication::platformName() != QLatin1String("xcb"); }

void CropEditor::write(const Adjustments& a)
{
    m_a.set(a);
    update();
    Q_EMIT changed();
}

void CropEditor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const CropMath m = layout();
    // With an empty crop box nothing is drawn, not even the photo.
    if (m.box.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_image.isNull())
        p.drawImage(m.photo, m_image);
    if (m_darken) {
        QPainterPath outside;
        // An odd-even fill of the widget rectangle plus the box shades only the area outside the
        // box, at alpha 140 (0.55 × 255 = 140.25, rounded).
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(QRectF(rect()));
        outside.addRect(m.box);
        p.fillPath(outside, QColor(0, 0, 0, int(std::lround(0.55 * 255))));
    }
    p.setPen(QPen(QColor(0xFF, 0xD6, 0x0A), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m.box);
}

void CropEditor::wheelEvent(QWheelEvent* event)
{
    // The event is accepted even when locked, so the wheel never propagates to a parent.
    event->accept();
    if (layout().locked)
        return;
    const double delta =
        wheelDelta(event->angleDelta(), event->pixelDelta(), event->inverted(), pixelDeltasUsable());
    if (delta == 0)
        return;
    Adjustments a = m_a.get();
    a.zoom = CropMath::wheelZoom(a.zoom, delta);
    write(a);
}

void CropEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressAt = event->position();
    m_dragging = false;
}

void CropEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF t = event->position() - *m_pressAt;
    // Movement under one pixel from the press is ignored until a drag starts: a move of (0.6, 0.6)
    // is about 0.85 away and does nothing.
    if (!m_dragging && std::hypot(t.x(), t.y()) < 1.0)
        return;
    m_dragging = true;
    const CropMath m = layout();
    if (m.locked)
        return;
    Adjustments a = m_a.get();
    const QPointF current(a.offsetX, a.offsetY);
    // The offsets at the start of the drag are kept, so each move is computed from that start with
    // the total translation t rather than by adding up small steps.
    if (!m_dragStart)
        m_dragStart = current;
    const QPointF next = m.dragOffsets(*m_dragStart, t, current);
    a.offsetX = next.x();
    write(a);
    a.offsetY = next.y();
    write(a);
}

void CropEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Clearing all three ends the drag, so the next press starts fresh.
    m_pressAt.reset();
    m_dragging = false;
    m_dragStart.reset();
}

void CropEditor::pinch(double magnification, bool finished)
{
    if (!layout().locked) {
        Adjustments a = m_a.get();
        // The zoom at gesture start is kept because the magnification is cumulative; it is applied
        // to that starting zoom, not to the zoom already changed.
        if (!m_pinchStart)
            m_pinchStart = a.zoom;
        const double zoom = CropMath::pinchZoom(*m_pinchStart, magnification);
        // Changes under 1e-9 are skipped, which avoids writes and changed() signals when nothing
        // really changed.
        if (std::abs(zoom - a.zoom) >= 1e-9) {
            a.zoom = zoom;
            write(a);
        }
    }
    // The start is cleared even when locked, so the next gesture begins from the zoom in place at
    // that time.
    if (finished)
        m_pinchStart.reset();
}

bool CropEditor::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(event);
        switch (g->gestureType()) {
        case Qt::BeginNativeGesture:
            m_nativeMagnification = 1;
            break;
        case Qt::ZoomNativeGesture:
            // Native steps are relative, so they are multiplied together: steps of 0.1 and 0.1
            // give 1.1 and then 1.21.
            m_nativeMagnification *= 1 + g->value();
            pinch(m_nativeMagnification, false);
            break;
        case Qt::EndNativeGesture:
            m_nativeMagnification = 1;
            m_pinchStart.reset();
            break;
        default:
            break;
        }
        // Every native gesture is consumed here, including types not handled above.
        return true;
    }
    if (event->type() == QEvent::Gesture) {
        auto* g = static_cast<QGestureEvent*>(event);
        // gesture() gives null when this event carries no pinch, and the event then falls through
        // to QWidget::event.
        if (auto* p = static_cast<QPinchGesture*>(g->gesture(Qt::PinchGesture))) {
            pinch(p->totalScaleFactor(), p->state() == Qt::GestureFinished || p->state() == Qt::GestureCanceled);
            g->accept(p);
            return true;
        }
    }
    return QWidget::event(event);
}
