#pragma once

#include "LoadingGeometry.h"
#include "LoadingStyleView.h"

// The wave loading style: five bars that rise and fall about their middle in turn, 0.8 s each
// way, ease-in-out, 0.1 s apart. At rest it stands still at its rest values. Main thread.
class WaveLoadingView : public LoadingStyleView
{
    Q_OBJECT

public:
    WaveLoadingView(const QColor &color, double size, QWidget *parent = nullptr);

    LoadingGeometry::Wave geometry() const { return {size()}; }

protected:
    QRectF elementArea(int element, double phase) const override;
    double travel() const override;
    void paintDrawing(QPainter &painter) override;
};
