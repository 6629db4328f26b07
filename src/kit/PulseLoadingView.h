#pragma once

#include "LoadingGeometry.h"
#include "LoadingStyleView.h"

#include <QImage>

// The pulse loading style: two discs about the centre of its frame that grow and fade
// together, 1 s each way, ease-in-out; the grown outer disc reaches past the frame. At rest it
// stands still at its rest values. Main thread.
class PulseLoadingView : public LoadingStyleView
{
    Q_OBJECT

public:
    PulseLoadingView(const QColor &color, double size, QWidget *parent = nullptr);

    LoadingGeometry::Pulse geometry() const { return {size()}; }

protected:
    QRectF elementArea(int element, double phase) const override;
    double travel() const override;
    void paintDrawing(QPainter &painter) override;

private:
    // Each disc drawn once, opaque and at its largest, then only scaled and faded per frame:
    // filling a large translucent circle anew every frame costs far more.
    const QImage &disc(QImage &cache, double diameter, const QColor &fill, qreal devicePixelRatio);

    QImage m_outer;
    QImage m_inner;
};
