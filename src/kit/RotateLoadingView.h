#pragma once

#include "LoadingGeometry.h"
#include "LoadingStyleView.h"

#include <QPixmap>

// The rotating loading style: an open ring (80 % of a circle) fading along its length, turning
// clockwise once a second at an even pace; the outer half of its stroke lies past the frame. At
// rest it stands still at 0 degrees. Main thread.
class RotateLoadingView : public LoadingStyleView
{
    Q_OBJECT

public:
    RotateLoadingView(const QColor &color, double size, QWidget *parent = nullptr);

    LoadingGeometry::Rotate geometry() const { return {size()}; }
    double angle() const { return phase(0) * LoadingGeometry::Rotate::kActiveDegrees; }

protected:
    QRectF elementArea(int element, double phase) const override;
    double travel() const override;
    void paintDrawing(QPainter &painter) override;

private:
    const QPixmap &ring(qreal devicePixelRatio);

    // The ring is drawn once into a pixmap and only turned per frame.
    QPixmap m_ring;
};
