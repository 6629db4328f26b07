#pragma once

#include "ProgressGeometry.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class Animation;

// A circular progress ring: a faint full track and, over it, an arc from 12 o'clock clockwise
// over the fraction, fading slightly along its length, with round ends. A new fraction sweeps
// the arc's end from the old one over 0.5 s, ease-in-out. It takes the ring's square frame
// among its neighbours; the outer half of the stroke shows past it (see OverflowEffect).
// Main thread.
class ProgressRingView : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressRingView(double progress, const QColor &color = defaultColor(), double lineWidth = 6,
                              double size = 60, QWidget *parent = nullptr);

    void setProgress(double progress);

    double progress() const { return m_progress; }
    // The fraction drawn now, on its way to progress().
    double shownProgress() const { return m_shownProgress; }
    QColor color() const { return m_color; }
    double lineWidth() const { return m_geometry.lineWidth; }
    double size() const { return m_geometry.size; }
    const ProgressGeometry::Ring &geometry() const { return m_geometry; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QColor defaultColor();

private:
    // The track and the arc, the frame's top-left corner at the origin.
    void paintRing(QPainter &painter);
    // The track and the arc are drawn into images and reused until the fraction shown or the
    // screen's pixel ratio changes: stroking a faded ring costs far more than copying it.
    const QImage &track(qreal devicePixelRatio);
    const QImage &arc(qreal devicePixelRatio);
    QImage blankLayer(qreal devicePixelRatio) const;

    QImage m_track;
    QImage m_arc;
    double m_arcProgress = 0;

    double m_progress;
    double m_shownProgress;
    QColor m_color;
    ProgressGeometry::Ring m_geometry;
    Animation *m_sweep;
};
