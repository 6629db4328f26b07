#include "TechShadowEffect.h"

#include "ContinuousCorners.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Three running box blurs in a row approximate a Gaussian of standard deviation `sigma`.
std::array<int, 3> boxSizes(double sigma)
{
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::round(m));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i)
        sizes[size_t(i)] = i < lowerCount ? lower : upper;
    return sizes;
}

// One box blur of `radius` along rows (stride 1) or columns, edges treated as transparent.
void boxBlur(std::vector<float> &values, int width, int height, int radius, bool alongRows)
{
    if (radius <= 0)
        return;
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int step = alongRows ? 1 : width;
    const float scale = 1.0f / float(2 * radius + 1);
    std::vector<float> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const int start = alongRows ? l * width : l;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = values[size_t(start + i * step)];
        float sum = 0;
        for (int i = 0; i <= std::min(radius, length - 1); ++i)
            sum += line[size_t(i)];
        for (int i = 0; i < length; ++i) {
            values[size_t(start + i * step)] = sum * scale;
            const int enter = i + radius + 1;
            const int leave = i - radius;
            if (enter < length)
                sum += line[size_t(enter)];
            if (leave >= 0)
                sum -= line[size_t(leave)];
        }
    }
}

} // namespace

TechShadowEffect::TechShadowEffect(const QColor &color, double radius, QPointF offset, QObject *parent)
    : QGraphicsEffect(parent), m_color(color), m_shadowRadius(radius), m_offset(offset)
{
}

void TechShadowEffect::setOutline(const QColor &color, double cornerRadius)
{
    m_outlineColor = color;
    m_outlineCornerRadius = cornerRadius;
    updateBoundingRect();
    update();
}

void TechShadowEffect::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    updateBoundingRect();
    update();
}

QRectF TechShadowEffect::boundingRectFor(const QRectF &rect) const
{
    return boundingRectAt(rect, m_scale);
}

QRectF TechShadowEffect::boundingRectAt(const QRectF &rect, double scale) const
{
    // A Gaussian has all but nothing left three deviations out.
    const double spread = 3.0 * m_shadowRadius + 1.0;
    QRectF drawn = rect.united(rect.translated(m_offset).adjusted(-spread, -spread, spread, spread));
    if (m_outlineColor)
        drawn = drawn.united(rect.adjusted(-1, -1, 1, 1));
    if (scale > 1.0) {
        const QPointF centre = rect.center();
        drawn = QRectF(centre + (drawn.topLeft() - centre) * scale, centre + (drawn.bottomRight() - centre) * scale);
    }
    return drawn;
}

const QImage &TechShadowEffect::shadowOf(const QPixmap &source)
{
    // A widget hands over a new pixmap on every paint, so the shadow is kept while the shape it
    // is made from stays the same: a hover-scale or pulse frame only repaints, it does not blur.
    const QImage shape = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage shapeAlpha(shape.size(), QImage::Format_Alpha8);
    for (int y = 0; y < shape.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(shape.constScanLine(y));
        uchar *alphaRow = shapeAlpha.scanLine(y);
        for (int x = 0; x < shape.width(); ++x)
            alphaRow[x] = uchar(qAlpha(row[x]));
    }
    const qreal devicePixelRatio = source.devicePixelRatio();
    if (!m_shadow.isNull() && shapeAlpha == m_shadowShape && devicePixelRatio == m_shadow.devicePixelRatio())
        return m_shadow;

    // Blurred on a grid of points, whatever the density of the device: the radius is in points,
    // a shadow this soft has no detail a finer grid would keep, and the blur costs the same at
    // every pixel ratio. Scaled to the device's pixels once, so a repaint is a plain copy.
    const QSize points(qRound(shape.width() / devicePixelRatio), qRound(shape.height() / devicePixelRatio));
    const QImage onPoints =
        points == shape.size() ? shape : shape.scaled(points, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int width = onPoints.width();
    const int height = onPoints.height();
    std::vector<float> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(onPoints.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * size_t(width) + size_t(x)] = float(qAlpha(row[x]));
    }
    for (int size : boxSizes(m_shadowRadius)) {
        boxBlur(alpha, width, height, (size - 1) / 2, true);
        boxBlur(alpha, width, height, (size - 1) / 2, false);
    }
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb colour = m_color.rgba();
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = std::clamp(int(alpha[size_t(y) * size_t(width) + size_t(x)] * float(qAlpha(colour)) / 255.0f
                                         + 0.5f),
                                     0, 255);
            row[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), a));
        }
    }
    m_shadow = shadow.size() == shape.size()
                   ? shadow
                   : shadow.scaled(shape.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_shadow.setDevicePixelRatio(devicePixelRatio);
    m_shadowShape = shapeAlpha;
    ++m_shadowsMade;
    return m_shadow;
}

void TechShadowEffect::draw(QPainter *painter)
{
    // A painter that could not begin has no device to draw on.
    if (!painter->isActive())
        return;
    // The source at the device's pixel density, placed in the painter's coordinates (points),
    // padded with room for the shadow.
    QPoint origin;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &origin, PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    const QImage &shadow = shadowOf(source);

    painter->save();
    // Scaled about the widget's centre, shadow and outline included.
    const QTransform logical = painter->worldTransform();
    const QPointF centre = logical.map(sourceBoundingRect(Qt::LogicalCoordinates).center());
    QTransform grown;
    grown.translate(centre.x(), centre.y());
    grown.scale(m_scale, m_scale);
    grown.translate(-centre.x(), -centre.y());
    painter->setWorldTransform(grown);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, m_scale != 1.0);
    const QPointF shadowShift = logical.map(m_offset) - logical.map(QPointF(0, 0));
    painter->drawImage(QPointF(origin) + shadowShift, shadow);
    auto *widget = qobject_cast<QWidget *>(parent());
    if (m_scale == 1.0 || !widget) {
        painter->drawPixmap(origin, source);
    } else {
        // Painted anew through the scaled painter rather than by stretching the source, so its
        // text and edges are rasterised at the size they are shown.
        painter->setWorldTransform(logical * grown);
        widget->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    if (m_outlineColor) {
        painter->setWorldTransform(logical * grown);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(*m_outlineColor, 1.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(continuousRoundedRect(sourceBoundingRect(Qt::LogicalCoordinates), m_outlineCornerRadius));
    }
    painter->restore();
}
