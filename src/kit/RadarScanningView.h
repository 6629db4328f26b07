#pragma once

#include "PreparedText.h"
#include "RadarLayers.h"

#include <QWidget>

class RepeatingAnimation;

// The animated scan picture shown while market data loads: four breathing rings, a beam
// sweeping clockwise once every two seconds, a centre dot and two captions, in a fixed
// 400 x 400 square with no background. Animates while on screen; each frame repaints only
// where the beam and the rings were and are. Main thread.
class RadarScanningView : public QWidget
{
    Q_OBJECT

public:
    explicit RadarScanningView(QWidget *parent = nullptr);

    double rotationAngle() const { return m_rotationAngle; }
    double pulseScale() const { return m_pulseScale; }
    bool isAnimating() const;
    // The cached drawing of the rings, dot and beam.
    const RadarLayers &layers() const { return m_layers; }
    // How many times the captions have been laid out.
    int captionLayoutCount() const { return m_captionLayoutCount; }

    QSize sizeHint() const override { return {400, 400}; }

    static QString title() { return QStringLiteral("扫描市场数据"); }
    static QString subtitle() { return QStringLiteral("正在获取最新行情..."); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startRadarAnimation();
    void setRotationAngle(double angle);
    void setPulseScale(double scale);
    QPointF centre() const { return QRectF(rect()).center(); }
    // Lays the captions out, once per size.
    void layOutCaptions();

    double m_rotationAngle = 0;
    double m_pulseScale = 1.0;
    // The scale the rings are drawn at (see RadarLayers::drawnScale).
    double m_ringScale = 1.0;
    RepeatingAnimation *m_rotation;
    RepeatingAnimation *m_pulse;
    RadarLayers m_layers{60.0};
    PreparedText m_title;
    PreparedText m_subtitle;
    QRectF m_titleRect;
    QRectF m_subtitleRect;
    QRect m_captionBounds;
    QSize m_captionSize;
    int m_captionLayoutCount = 0;
};
