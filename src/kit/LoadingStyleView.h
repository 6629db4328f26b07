#pragma once

#include "Animation.h"

#include <QColor>
#include <QWidget>

#include <vector>

// What the four loading styles share: a colour, a size and one animated phase per moving
// element (0 at its rest value, 1 at its active value). While animating, each element swings
// between the two on its own timing; otherwise every element stands at rest. A phase moves in
// steps of half a device pixel of the element's fastest edge, so a frame in which nothing
// would visibly move draws nothing. The view takes its style's frame among its neighbours and
// its drawing may reach past it by the style's overflow (see OverflowEffect). Subclasses only
// draw from the phases. Main thread.
class LoadingStyleView : public QWidget
{
    Q_OBJECT

public:
    QColor color() const { return m_color; }
    double size() const { return m_size; }

    // True starts every element's run from rest; false stops them and returns them to rest.
    void setAnimating(bool animating);
    bool isAnimating() const { return m_animating; }

    int elementCount() const { return int(m_elements.size()); }
    double phase(int element) const { return m_elements[size_t(element)].phase; }
    // How element `element` moves: from 0 to 1 with its duration, curve, reversal and delay.
    const Animation::Timing &timing(int element) const { return m_elements[size_t(element)].timing; }
    // True while some element's run is moving now (animating and on screen).
    bool isTicking() const;

    // How far the drawing may reach past the frame on every side, in points.
    double overflow() const { return m_overflow; }
    // Shows the drawing on `canvas`, an ancestor that stands where this view stands (the
    // indicator holding it): the canvas takes the frame among its neighbours and repaints as
    // the elements move. A view is its own canvas until it is given another.
    void drawOn(QWidget *canvas);

    // The style's frame, whatever the drawing reaches past it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // An indicator says only that something is under way: 30 frames a second keep its
    // movement smooth at half the cost of the display's rate.
    static constexpr int kFrameRate = 30;

protected:
    LoadingStyleView(const QColor &color, double size, QSizeF frame, double overflow,
                     std::vector<Animation::Timing> timings, QWidget *parent);

    // `count` elements that swing ease-in-out between rest and active, `seconds` each way,
    // element i starting i x `delaySeconds` after the first.
    static std::vector<Animation::Timing> staggered(int count, double seconds, double delaySeconds);

    // The part of the widget element `element` covers at `phase`; only that part is repainted
    // when the element moves.
    virtual QRectF elementArea(int element, double phase) const = 0;
    // How far, in points, the fastest-moving edge of an element travels from rest to active.
    virtual double travel() const = 0;
    // Draws the elements as they stand, the frame's top-left corner at the origin, with an
    // active painter (the overflow effect draws nothing through one that could not begin).
    virtual void paintDrawing(QPainter &painter) = 0;

    // The frame grown by the overflow, out to whole points: all a drawing can cover.
    QRect drawnArea() const;

private:
    struct Element
    {
        Animation::Timing timing;
        Animation *run;
        double phase = 0;
    };

    void setPhase(int element, double phase);

    QColor m_color;
    double m_size;
    QSizeF m_frame;
    double m_overflow;
    QWidget *m_canvas = this;
    bool m_animating = false;
    std::vector<Element> m_elements;
};
