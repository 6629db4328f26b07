#include "RadarLayers.h"

#include "DesignSystem.h"
#include "RadarBeam.h"

#include <QConicalGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

namespace {

constexpr int kRingCount = 4;
constexpr double kDotRadius = 4.0;
// The beam spans 60 degrees from 3 o'clock, so its slice reaches radius x sin 60 downwards.
const double kBeamDepth = std::sin(60.0 * M_PI / 180.0);
// Logical points around each part that its pixmap's margin and the smoothing may touch.
constexpr double kBoundsMargin = 4.0;

// Transparent pixels around each pixmap, in device pixels, so that smoothing at its edges
// blends into nothing; the layers' origins stay on whole device pixels.
int deviceMargin(double ratio)
{
    return std::max(1, int(2.0 * ratio));
}

QPixmap transparentPixmap(int width, int height, double ratio)
{
    QPixmap pixmap(width, height);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Qt's raster engine hands a fill of more than about 96 spans to its helper threads, and a
// transformed pixmap gives one span per device row; for pictures this small the hand-off costs
// many times the fill itself. Bands of at most 64 device rows, each starting on a whole device
// pixel, keep every fill of a transformed layer on this thread.
int bandRows(double ratio)
{
    const int most = std::max(1, int(64.0 / ratio));
    for (int rows = most; rows > 1; --rows) {
        const double device = rows * ratio;
        if (std::abs(device - std::round(device)) < 1e-6)
            return rows;
    }
    return most;
}

template <typename Draw>
void paintInBands(QPainter &painter, const QRect &area, Draw draw)
{
    const int rows = bandRows(painter.device()->devicePixelRatio());
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        painter.save();
        painter.setClipRect(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)),
                            Qt::IntersectClip);
        draw();
        painter.restore();
    }
}

bool onWholeDevicePixels(QPointF point, double ratio)
{
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-6; };
    return whole(point.x() * ratio) && whole(point.y() * ratio);
}

} // namespace

RadarLayers::RadarLayers(double ringSpacing) : m_ringSpacing(ringSpacing) {}

void RadarLayers::ensureBuilt(double ratio)
{
    if (ratio == m_builtRatio)
        return;
    m_builtRatio = ratio;
    ++m_buildCount;
    const int margin = deviceMargin(ratio);

    // Rings about the middle of a square of an even number of device pixels: one at the
    // device's ratio for the rings at rest, one at twice it that scales down more smoothly.
    const auto ringLayer = [this](double layerRatio, int layerMargin) {
        const int ringHalf = int(std::ceil((beamRadius() + 0.5) * layerRatio)) + layerMargin;
        QPixmap layer = transparentPixmap(2 * ringHalf, 2 * ringHalf, layerRatio);
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(ringHalf / layerRatio, ringHalf / layerRatio);
        painter.setBrush(Qt::NoBrush);
        for (int i = 1; i <= kRingCount; ++i) {
            painter.setPen(QPen(Colors::withOpacity(Colors::primary(), 0.3 - 0.05 * i), 1.0));
            const double radius = i * m_ringSpacing / 2.0;
            painter.drawEllipse(QPointF(0, 0), radius, radius);
        }
        return layer;
    };
    m_rings = ringLayer(ratio, margin);
    m_ringsFine = ringLayer(2 * ratio, 2 * margin);

    const int dotHalf = int(std::ceil(kDotRadius * ratio)) + margin;
    m_dot = transparentPixmap(2 * dotHalf, 2 * dotHalf, ratio);
    {
        QPainter painter(&m_dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::primary());
        painter.drawEllipse(QPointF(dotHalf / ratio, dotHalf / ratio), kDotRadius, kDotRadius);
    }

    // The slice at its starting angle with its point `margin` device pixels in from the top
    // left corner: at the device's ratio for the beam at rest, at twice it for turning.
    const auto beamLayer = [this](double layerRatio, int layerMargin) {
        const double radius = beamRadius();
        QPixmap layer = transparentPixmap(int(std::ceil(radius * layerRatio)) + 2 * layerMargin,
                                          int(std::ceil(radius * kBeamDepth * layerRatio)) + 2 * layerMargin,
                                          layerRatio);
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(layerMargin / layerRatio, layerMargin / layerRatio);
        // The gradient's stops run clockwise on screen from 0 to 60 degrees; Qt's conical
        // gradient runs counter-clockwise, so a clockwise angle a sits at 1 - a / 360.
        QConicalGradient fill(QPointF(0, 0), 0.0);
        fill.setColorAt(0.0, Colors::withOpacity(Colors::primary(), 0.1));
        fill.setColorAt(1.0 - 60.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.1));
        fill.setColorAt(1.0 - 40.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.7));
        fill.setColorAt(1.0 - 20.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.3));
        fill.setColorAt(1.0, Colors::withOpacity(Colors::primary(), 0.0));
        painter.fillPath(RadarBeam().path(QRectF(-radius, -radius, 2 * radius, 2 * radius)), fill);
        return layer;
    };
    m_beam = beamLayer(ratio, margin);
    m_beamFine = beamLayer(2 * ratio, 2 * margin);
}

void RadarLayers::paintRings(QPainter &painter, QPointF centre, double pulseScale)
{
    if (!painter.isActive())
        return;
    const double ratio = painter.device()->devicePixelRatio();
    ensureBuilt(ratio);
    const QPointF half(m_rings.width() / ratio / 2.0, m_rings.height() / ratio / 2.0);
    if (pulseScale == 1.0 && onWholeDevicePixels(centre, ratio)) {
        // At rest the layer lands on whole pixels: a plain copy, exactly as it was drawn.
        painter.drawPixmap(centre - half, m_rings);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF fineHalf(m_ringsFine.width() / ratio / 4.0, m_ringsFine.height() / ratio / 4.0);
    paintInBands(painter, ringsBounds(centre, pulseScale), [&] {
        painter.translate(centre);
        painter.scale(pulseScale, pulseScale);
        painter.drawPixmap(-fineHalf, m_ringsFine);
    });
    painter.restore();
}

void RadarLayers::paintDot(QPainter &painter, QPointF centre)
{
    if (!painter.isActive())
        return;
    const double ratio = painter.device()->devicePixelRatio();
    ensureBuilt(ratio);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !onWholeDevicePixels(centre, ratio));
    painter.drawPixmap(centre - QPointF(m_dot.width() / ratio / 2.0, m_dot.height() / ratio / 2.0), m_dot);
    painter.restore();
}

void RadarLayers::paintBeam(QPainter &painter, QPointF centre, double angle)
{
    if (!painter.isActive())
        return;
    const double ratio = painter.device()->devicePixelRatio();
    ensureBuilt(ratio);
    const double inset = deviceMargin(ratio) / ratio;
    if (std::fmod(angle, 360.0) == 0.0 && onWholeDevicePixels(centre, ratio)) {
        painter.drawPixmap(centre - QPointF(inset, inset), m_beam);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintInBands(painter, beamBounds(centre, angle), [&] {
        painter.translate(centre);
        painter.rotate(angle);
        painter.drawPixmap(QPointF(-inset, -inset), m_beamFine);
    });
    painter.restore();
}

double RadarLayers::drawnScale(double pulseScale, double ratio) const
{
    const double step = 1.0 / (4.0 * (beamRadius() + 0.5) * ratio);
    return 1.0 + std::round((pulseScale - 1.0) / step) * step;
}

QRectF RadarLayers::ringLayerRect() const
{
    const double half = beamRadius() + 0.5 + kBoundsMargin;
    return {-half, -half, 2 * half, 2 * half};
}

QRectF RadarLayers::beamLayerRect() const
{
    const double radius = beamRadius();
    return {-kBoundsMargin, -kBoundsMargin, radius + 2 * kBoundsMargin, radius * kBeamDepth + 2 * kBoundsMargin};
}

QRect RadarLayers::ringsBounds(QPointF centre, double pulseScale) const
{
    const QRectF layer = ringLayerRect();
    return QRectF(centre + layer.topLeft() * pulseScale, layer.size() * pulseScale).toAlignedRect();
}

QRect RadarLayers::dotBounds(QPointF centre) const
{
    const double half = kDotRadius + kBoundsMargin;
    return QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half).toAlignedRect();
}

QRect RadarLayers::beamBounds(QPointF centre, double angle) const
{
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(angle);
    return turn.mapRect(beamLayerRect()).toAlignedRect();
}
