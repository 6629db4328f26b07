/*
 * Turns per-element timings into a repainted drawing for the loading styles. The constructor gives
 * each timing its own Animation run at kFrameRate and installs the overflow effect on the view
 * itself. setAnimating starts or stops those runs, and each run's callback goes through setPhase.
 * setPhase rounds the phase, stores it and repaints only the element's old and new areas on the
 * current canvas. drawOn can move the effect onto another widget, whose painting then shifts to
 * this view's position before calling the subclass's paintDrawing.
 */
#include "LoadingStyleView.h"

#include "Motion.h"
#include "OverflowEffect.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

LoadingStyleView::LoadingStyleView(const QColor &color, double size, QSizeF frame, double overflow,
                                   std::vector<Animation::Timing> timings, QWidget *parent)
    : QWidget(parent), m_color(color), m_size(size), m_frame(frame), m_overflow(overflow)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_elements.reserve(timings.size());
    for (Animation::Timing &timing : timings) {
        // Each run is a child of the view, so Qt deletes it with the view.
        auto *run = new Animation(this);
        run->setFrameRate(kFrameRate);
        m_elements.push_back(Element{std::move(timing), run});
    }
    // m_canvas already starts as this, so this installs the effect on the view itself.
    drawOn(this);
}

void LoadingStyleView::drawOn(QWidget *canvas)
{
    m_canvas = canvas;
    const QMarginsF overflow(m_overflow, m_overflow, m_overflow, m_overflow);
    canvas->setGraphicsEffect(new OverflowEffect(overflow, [this](QPainter &painter) {
        // Maps the view's origin into the canvas so paintDrawing always sees the frame's top-left
        // corner at the origin; with the view as its own canvas the shift is zero.
        painter.translate(mapTo(m_canvas, QPointF(0, 0)));
        paintDrawing(painter);
    }));
    // Drops the view's own effect so that only the canvas shows the drawing.
    if (canvas != this)
        setGraphicsEffect(nullptr);
}

QRect LoadingStyleView::drawnArea() const
{
    // Example: a 40 x 20 frame with overflow 3.5 gives (-3.5, -3.5, 47, 27), which aligns out to
    // (-4, -4, 48, 28).
    return QRectF(QPointF(0, 0), m_frame).adjusted(-m_overflow, -m_overflow, m_overflow, m_overflow).toAlignedRect();
}

std::vector<Animation::Timing> LoadingStyleView::staggered(int count, double seconds, double delaySeconds)
{
    std::vector<Animation::Timing> timings;
    // Element i waits i x delaySeconds before it starts; for example, 3 elements, 0.6 s and 0.2 s
    // give delays of 0, 200 and 400 ms, each running 600 ms each way endlessly.
    for (int i = 0; i < count; ++i)
        timings.push_back({0, 1, Motion::milliseconds(seconds), Motion::easeInOut(),
                           Animation::Repeat{.endless = true, .autoreverses = true,
                                             .delayMs = Motion::milliseconds(delaySeconds * i)}});
    return timings;
}

QSize LoadingStyleView::sizeHint() const
{
    // Rounded up so a fractional frame is not cut off: 40.5 becomes 41.
    return {int(std::ceil(m_frame.width())), int(std::ceil(m_frame.height()))};
}

void LoadingStyleView::setAnimating(bool animating)
{
    // A repeated call would otherwise restart every run from rest.
    if (animating == m_animating)
        return;
    m_animating = animating;
    for (int i = 0; i < elementCount(); ++i) {
        Element &element = m_elements[size_t(i)];
        if (animating) {
            const Animation::Timing &t = element.timing;
            // The callback captures the element's index, so every step of this run feeds only its
            // own phase.
            element.run->start(t.from, t.to, t.durationMs, t.curve, [this, i](double value) { setPhase(i, value); },
                               t.repeat);
        } else {
            element.run->stopHere();
            // Returning to `from` also repaints the element in its rest place.
            setPhase(i, element.timing.from);
        }
    }
}

bool LoadingStyleView::isTicking() const
{
    for (const Element &element : m_elements) {
        if (element.run->isRunning())
            return true;
    }
    return false;
}

void LoadingStyleView::setPhase(int element, double phase)
{
    // Half a device pixel of travel per step; at least a 32nd, so fades stay smooth.
    const double steps = std::max(32.0, std::ceil(2.0 * travel() * devicePixelRatioF()));
    // Example: travel 6 at ratio 2 gives ceil(24) = 24, raised to 32 steps, so a phase of 0.51
    // becomes 16/32 = 0.5.
    phase = std::round(phase * steps) / steps;
    double &current = m_elements[size_t(element)].phase;
    // An unchanged rounded phase schedules no repaint.
    if (phase == current)
        return;
    // The element's old and new places, and nothing else, are drawn again.
    const QRectF area = elementArea(element, current).united(elementArea(element, phase));
    current = phase;
    // The area is moved into the canvas's coordinates, then grown one point on each side so partly
    // covered edge pixels are repainted as well.
    m_canvas->update(area.translated(mapTo(m_canvas, QPointF(0, 0))).toAlignedRect().adjusted(-1, -1, 1, 1));
}
