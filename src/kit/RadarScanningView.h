#pragma once

#include <QWidget>

class RepeatingAnimation;

// The animated scan picture shown while market data loads: four breathing rings, a beam
// sweeping clockwise once every two seconds, a centre dot and two captions, in a fixed
// 400 x 400 square with no background. Animates while on screen. Main thread.
class RadarScanningView : public QWidget
{
    Q_OBJECT

public:
    explicit RadarScanningView(QWidget *parent = nullptr);

    double rotationAngle() const { return m_rotationAngle; }
    double pulseScale() const { return m_pulseScale; }
    bool isAnimating() const;

    QSize sizeHint() const override { return {400, 400}; }

    static QString title() { return QStringLiteral("扫描市场数据"); }
    static QString subtitle() { return QStringLiteral("正在获取最新行情..."); }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startRadarAnimation();

    double m_rotationAngle = 0;
    double m_pulseScale = 1.0;
    RepeatingAnimation *m_rotation;
    RepeatingAnimation *m_pulse;
};
