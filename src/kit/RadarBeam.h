#pragma once

#include <QPainterPath>
#include <QRectF>

// The radar's beam: a 60-degree slice whose point is the centre of its rectangle, running
// from 3 o'clock to 60 degrees clockwise on screen, with a radius of half the smaller side.
// The one shape every radar draws. Pure; any thread.
class RadarBeam
{
public:
    RadarBeam() = default;

    QPainterPath path(const QRectF &rect) const;
};
