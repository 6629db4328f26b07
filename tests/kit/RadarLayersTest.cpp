/*
 * Checks a cached RadarLayers picture against a reference drawn directly with QPainter: four
 * stroked rings, a centre dot and a beam filled with a conical gradient. The first test draws the
 * same frames both ways at several pixel ratios, angles and scales, compares them channel by
 * channel, and tracks how often the layers are rebuilt. The second paints each part alone on a
 * transparent image, finds the box of non-transparent pixels, and requires the bounds the layers
 * report to hold both the layer's ink and the reference's ink.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/RadarBeam.h"
#include "kit/RadarLayers.h"

#include <QConicalGradient>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace DesignSystem;

// The cached radar picture against the same picture drawn stroke by stroke, and the bounds
// the radar views repaint against what the layers actually touch.
class RadarLayersTest : public QObject
{
    Q_OBJECT

private slots:
    void looksLikeTheDirectDrawingAtEveryPixelRatio();
    void boundsHoldEverythingPainted_data();
    void boundsHoldEverythingPainted();
};

namespace {

// Ring spacing in points, given both to RadarLayers and to the reference drawing: ring i has
// radius i * 30, so the outer ring's radius is 120 at scale 1.
constexpr double kSpacing = 60;
const QPointF kCentre(150, 150);
// The outer ring at scale 1.1 reaches 132 from the centre, which still fits inside the 150-point
// half-width.
const QSize kSize(300, 300);

QImage canvas(double ratio)
{
    // Device pixels are the logical size times the ratio, e.g. 300 × 1.5 = 450 square; with the
    // ratio set, painters keep working in 300 × 300 logical points. Both drawings start from the
    // same background fill.
    QImage image(QSizeF(kSize * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Colors::background());
    return image;
}

// The radar's parts drawn with vector strokes and the conical gradient, frame by frame.
void strokeRings(QPainter &painter, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kCentre);
    painter.scale(scale, scale);
    for (int i = 1; i <= 4; ++i) {
        painter.setPen(QPen(Colors::withOpacity(Colors::primary(), 0.3 - 0.05 * i), 1.0));
        painter.drawEllipse(QPointF(0, 0), i * kSpacing / 2, i * kSpacing / 2);
    }
    painter.restore();
}

// A solid primary dot of radius 4 at the centre; unlike the rings it is not scaled.
void fillDot(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::primary());
    painter.drawEllipse(kCentre, 4.0, 4.0);
    painter.restore();
}

// The gradient starts at 0 degrees in the rotated frame: 0.1 opacity up to 300 degrees, rising to
// 0.7 at 320, 0.3 at 340, and fading to 0 at 360, so the bright edge trails the rotation angle.
// The radius matches the outer ring at scale 1.
void fillBeam(QPainter &painter, double angle)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kCentre);
    painter.rotate(angle);
    QConicalGradient fill(QPointF(0, 0), 0.0);
    fill.setColorAt(0.0, Colors::withOpacity(Colors::primary(), 0.1));
    fill.setColorAt(1.0 - 60.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.1));
    fill.setColorAt(1.0 - 40.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.7));
    fill.setColorAt(1.0 - 20.0 / 360.0, Colors::withOpacity(Colors::primary(), 0.3));
    fill.setColorAt(1.0, Colors::withOpacity(Colors::primary(), 0.0));
    const double radius = 2 * kSpacing;
    painter.fillPath(RadarBeam().path(QRectF(-radius, -radius, 2 * radius, 2 * radius)), fill);
    painter.restore();
}

QImage drawnDirectly(double ratio, double angle, double scale)
{
    QImage image = canvas(ratio);
    QPainter painter(&image);
    // Rings, dot, then beam: the same order as drawnFromLayers, so overlapping parts composite
    // alike.
    strokeRings(painter, scale);
    fillDot(painter);
    fillBeam(painter, angle);
    return image;
}

QImage drawnFromLayers(RadarLayers &layers, double ratio, double angle, double scale)
{
    QImage image = canvas(ratio);
    QPainter painter(&image);
    layers.paintRings(painter, kCentre, scale);
    layers.paintDot(painter, kCentre);
    layers.paintBeam(painter, kCentre, angle);
    return image;
}

struct Difference
{
    // The largest difference of one colour channel at any pixel, 0 to 255.
    int largest = 0;
    double mean = 0; // over the whole picture
};

// Assumes both images have the same size. Alpha is ignored; each pixel counts its largest RGB
// channel difference. The mean is over every device pixel, e.g. 90000 at ratio 1, so a mean under
// 0.5 allows at most 45000 levels in all.
Difference difference(const QImage &a, const QImage &b)
{
    Difference result;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rowA[x];
            const QRgb q = rowB[x];
            const int channel = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                          std::abs(qBlue(p) - qBlue(q))});
            result.largest = std::max(result.largest, channel);
            sum += channel;
        }
    }
    result.mean = sum / (a.width() * a.height());
    return result;
}

} // namespace

void RadarLayersTest::looksLikeTheDirectDrawingAtEveryPixelRatio()
{
    struct Frame
    {
        double ratio;
        double angle;
        double scale;
    };
    // One set of layers through changes of pixel ratio, as a window moving between screens.
    RadarLayers layers(kSpacing);
    // Ratios run 1, 1, 1, 2, 2, 1.5, 1: the ratio changes at the first, fourth, sixth and seventh
    // frames, so four builds are expected by the end. Angle and scale changes alone must not
    // rebuild.
    const Frame frames[] = {{1, 0, 1.0},    {1, 47.3, 1.0},  {1, 200, 1.1},  {2, 0, 1.0},
                            {2, 123.4, 1.07}, {1.5, 33, 1.03}, {1, 301.7, 1.04}};
    int builds = 0;
    // Starting at 0 makes the first frame count as a build.
    double lastRatio = 0;
    for (const Frame &frame : frames) {
        const QImage cached = drawnFromLayers(layers, frame.ratio, frame.angle, frame.scale);
        const QImage direct = drawnDirectly(frame.ratio, frame.angle, frame.scale);
        const Difference diff = difference(cached, direct);
        // Smoothing moves an edge's shade by a few levels; a layer made at another pixel
        // ratio, or placed off by a pixel, is off by far more.
        QVERIFY2(diff.largest <= 48 && diff.mean < 0.5,
                 qPrintable(QStringLiteral("ratio %1, angle %2, scale %3: largest %4, mean %5")
                                .arg(frame.ratio)
                                .arg(frame.angle)
                                .arg(frame.scale)
                                .arg(diff.largest)
                                .arg(diff.mean)));
        // Made again only when the pixel ratio changes.
        if (frame.ratio != lastRatio)
            ++builds;
        lastRatio = frame.ratio;
        QCOMPARE(layers.buildCount(), builds);
    }
}

void RadarLayersTest::boundsHoldEverythingPainted_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("scale");
    // Four rows: ratio 1 and 2, each at scale 1 and 1.1.
    for (double ratio : {1.0, 2.0}) {
        for (double scale : {1.0, 1.1})
            QTest::addRow("ratio %g, scale %g", ratio, scale) << ratio << scale;
    }
}

void RadarLayersTest::boundsHoldEverythingPainted()
{
    QFETCH(double, ratio);
    QFETCH(double, scale);
    RadarLayers layers(kSpacing);
    // Paints onto a transparent image, so any pixel with alpha above 0 is ink, and returns the box
    // of those pixels in logical points. right + 1 includes the last pixel: at ratio 2, device
    // columns 10..19 become left 5, width 5. Nothing painted gives an empty rect.
    const auto inkOf = [&](const std::function<void(QPainter &)> &paint) {
        QImage image(QSizeF(kSize * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            // The painter lives in its own scope so it finishes before the pixels are read.
            QPainter painter(&image);
            paint(painter);
        }
        int left = image.width(), top = image.height(), right = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(row[x]) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            return QRectF();
        return QRectF(left / ratio, top / ratio, (right + 1 - left) / ratio, (bottom + 1 - top) / ratio);
    };
    // Both the layers and the strokes they stand for stay inside the bounds.
    const QRectF ringsBounds = layers.ringsBounds(kCentre, scale);
    const QRectF rings = inkOf([&](QPainter &painter) { layers.paintRings(painter, kCentre, scale); });
    const QRectF strokedRings = inkOf([&](QPainter &painter) { strokeRings(painter, scale); });
    // A non-empty layer ink stops a part that paints nothing from passing the containment checks.
    QVERIFY(!rings.isEmpty() && ringsBounds.contains(rings) && ringsBounds.contains(strokedRings));
    const QRectF dotBounds = layers.dotBounds(kCentre);
    const QRectF dot = inkOf([&](QPainter &painter) { layers.paintDot(painter, kCentre); });
    QVERIFY(!dot.isEmpty() && dotBounds.contains(dot) && dotBounds.contains(inkOf(fillDot)));
    // Includes a fractional angle and one just short of a full turn.
    for (double angle : {0.0, 30.0, 90.0, 135.0, 181.5, 270.0, 359.9}) {
        const QRectF beamBounds = layers.beamBounds(kCentre, angle);
        const QRectF beam = inkOf([&](QPainter &painter) { layers.paintBeam(painter, kCentre, angle); });
        const QRectF filledBeam = inkOf([&](QPainter &painter) { fillBeam(painter, angle); });
        QVERIFY2(!beam.isEmpty() && beamBounds.contains(beam) && beamBounds.contains(filledBeam),
                 qPrintable(QStringLiteral("%1 degrees").arg(angle)));
    }
    // The outer ring reaches its scaled radius: the bounds are not merely large.
    QVERIFY(std::abs(rings.width() - (4 * kSpacing + 1) * scale) <= 3);
}

VANTOREL_TEST(RadarLayersTest)
#include "RadarLayersTest.moc"
