#pragma once

#include "LoadingGeometry.h"
#include "LoadingStyleView.h"

// The dots loading style: three dots in a row that grow and brighten in turn, 0.6 s each way,
// ease-in-out, 0.2 s apart. At rest it stands still at its rest values. Main thread.
class DotsLoadingView : public LoadingStyleView
{
    Q_OBJECT

public:
    DotsLoadingView(const QColor &color, double size, QWidget *parent = nullptr);

    LoadingGeometry::Dots geometry() const { return {size()}; }

protected:
    QRectF elementArea(int element, double phase) const override;
    double travel() const override;
    void paintDrawing(QPainter &painter) override;
};
