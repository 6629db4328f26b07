#pragma once

#include "RadarLayers.h"

#include <QColor>
#include <QPointF>
#include <QWidget>

#include <array>

class Animation;
class RepeatingAnimation;

// The radar of a scan's progress view, 200 x 200: four rings breathing between 100 % and
// 110 % (1.5 s each way), a beam turning clockwise once every 2 s, a centre dot, and eight
// blips scattered within 50 points of the centre on each axis. The blips stand dim until the
// sweep starts, light up within 0.3 s of it (moving to fresh places on the way) and stay lit;
// each scatter() moves all eight to new places at once. Rings, dot and beam are the radar
// layers (made once, only scaled and turned per frame); a frame repaints only the bounds of
// what moved, and nothing ticks while the dial is hidden. Main thread.

class ScanRadarDial : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 200;
    static constexpr int kRingCount = 4;
    static constexpr int kBlipCount = 8;
    static constexpr double kBlipReach = 50;
    static constexpr double kBlipDiameter = 3;
    static constexpr double kBlipOpacity = 0.8;
    static constexpr double kPulseScale = 1.1;

    // Ring i (1 to 4): 30 i points across, primary at 0.3 − 0.05 i.
    static double ringDiameter(int ring) { return 30.0 * ring; }
    static double ringOpacity(int ring) { return 0.3 - 0.05 * ring; }
    // Blip k (0 to 7) is lit once the beam's angle is past 45 k degrees, else dim.
    static double blipOpacity(int blip, double rotationAngle) { return rotationAngle > 45.0 * blip ? 1.0 : 0.3; }

    explicit ScanRadarDial(const QColor &blipColor, QWidget *parent = nullptr);

    // New places for the eight blips, shown at once.
    void scatter();

    QColor blipColor() const { return m_blipColor; }
    double rotationAngle() const { return m_rotationAngle; }
    double pulseScale() const { return m_pulseScale; }
    bool isAnimating() const;
    // The blips' offsets from the centre and opacities as drawn now.
    std::array<QPointF, kBlipCount> blipOffsets() const;
    double shownBlipOpacity(int blip) const;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startRadarAnimation();
    QPointF centre() const;
    // The blips have no layer: a change of theirs repaints the square they stay in.
    void updateBlips();

    QColor m_blipColor;
    double m_rotationAngle = 0;
    double m_pulseScale = 1.0;
    // The angle the sweep is heading for: 0 until it starts, then 360 for good.
    double m_targetAngle = 0;
    std::array<QPointF, kBlipCount> m_fromOffsets{};
    std::array<QPointF, kBlipCount> m_offsets{};
    // 0 to 1 over the blips' 0.3 s change when the sweep starts.
    double m_blipChange = 1.0;
    RepeatingAnimation *m_rotation;
    RepeatingAnimation *m_pulse;
    Animation *m_blipAnimation;
    // Rings spaced as above give the 120-point beam and the 8-point dot.
    RadarLayers m_layers{ringDiameter(1)};
};
