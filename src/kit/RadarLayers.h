#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRect>

class QPainter;

// The picture every radar draws: four rings that breathe, a centre dot and the beam, made
// once into pixmaps at the pixel ratio of the device painted on (and again only when that
// ratio changes), so a frame is a scaled ring layer, a dot and a rotated beam put together.
// The radar views own one each and repaint only the bounds of what moved. Main thread.
class RadarLayers
{
public:
    // Ring i (1 to 4) is i x ringSpacing across, stroked 1 point wide in the primary colour
    // at opacity 0.3 - 0.05 i; the beam reaches the outer ring's unscaled radius.
    explicit RadarLayers(double ringSpacing);

    double beamRadius() const { return 2.0 * m_ringSpacing; }

    // Painted in widget coordinates (no painter transform beyond the device's own) about
    // `centre`, which lies on whole device pixels for the sharpest picture.
    // The rings, scaled about the centre by `pulseScale`, their lines included.
    void paintRings(QPainter &painter, QPointF centre, double pulseScale);
    // The 8-point dot in the primary colour.
    void paintDot(QPainter &painter, QPointF centre);
    // The beam turned clockwise on screen by `angle` degrees, filled with its gradient.
    void paintBeam(QPainter &painter, QPointF centre, double angle);

    // The scale to draw the rings at for a pulse scale: rounded to steps that move the outer
    // ring by a quarter of a device pixel, a move too small to see, so that frames in which
    // the rings would not visibly change need not repaint them.
    double drawnScale(double pulseScale, double devicePixelRatio) const;

    // Every pixel each part may touch, so that repainting the bounds before and after a
    // change repaints all of it.
    QRect ringsBounds(QPointF centre, double pulseScale) const;
    QRect dotBounds(QPointF centre) const;
    QRect beamBounds(QPointF centre, double angle) const;

    // How many times the pixmaps have been made (once per pixel ratio painted at).
    int buildCount() const { return m_buildCount; }

private:
    void ensureBuilt(double devicePixelRatio);
    QRectF ringLayerRect() const;
    QRectF beamLayerRect() const;

    double m_ringSpacing;
    double m_builtRatio = 0;
    int m_buildCount = 0;
    QPixmap m_rings;
    QPixmap m_ringsFine;
    QPixmap m_dot;
    QPixmap m_beam;
    QPixmap m_beamFine;
};
