#include "kit/RadarBeam.h"
#include "support/QtTestRun.h"

#include <QtTest>

#include <cmath>

// The beam's outline, checked through the shape it encloses and its straight edges' ends.
class RadarBeamTest : public QObject
{
    Q_OBJECT

private slots:
    void sliceGeometry_data();
    void sliceGeometry();
    void emptyRectGivesDegenerateSliceAtCentre_data();
    void emptyRectGivesDegenerateSliceAtCentre();
};

namespace {

bool near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

} // namespace

void RadarBeamTest::sliceGeometry_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("apex");
    QTest::addColumn<double>("radius");
    QTest::newRow("wide 300 x 100 uses the height") << QRectF(0, 0, 300, 100) << QPointF(150, 50) << 50.0;
    QTest::newRow("tall 80 x 200 uses the width") << QRectF(0, 0, 80, 200) << QPointF(40, 100) << 40.0;
    QTest::newRow("square 240, off origin") << QRectF(-120, -120, 240, 240) << QPointF(0, 0) << 120.0;
}

void RadarBeamTest::sliceGeometry()
{
    QFETCH(QRectF, rect);
    QFETCH(QPointF, apex);
    QFETCH(double, radius);
    const QPainterPath path = RadarBeam().path(rect);

    // Starts at the centre, runs straight to 3 o'clock, and closes back at the centre.
    QVERIFY(path.elementCount() >= 3);
    QVERIFY(near(path.elementAt(0), apex));
    QVERIFY(path.elementAt(0).isMoveTo());
    QVERIFY(near(path.elementAt(1), apex + QPointF(radius, 0)));
    QVERIFY(near(path.elementAt(path.elementCount() - 1), apex));

    // The arc ends 60 degrees clockwise on screen, that is below 3 o'clock (y grows down).
    const double rad = M_PI / 3.0;
    const QPointF arcEnd = apex + QPointF(radius * std::cos(rad), radius * std::sin(rad));
    bool endFound = false;
    for (int i = 2; i < path.elementCount(); ++i)
        endFound = endFound || near(path.elementAt(i), arcEnd);
    QVERIFY2(endFound, "the arc does not end at 60 degrees below 3 o'clock");

    // Inside: the bisector at 30 degrees below 3 o'clock; outside: the mirror above it and
    // anything beyond the radius. The slice never leaves the rectangle.
    const double mid = M_PI / 6.0;
    QVERIFY(path.contains(apex + QPointF(radius * 0.5 * std::cos(mid), radius * 0.5 * std::sin(mid))));
    QVERIFY(!path.contains(apex + QPointF(radius * 0.5 * std::cos(mid), -radius * 0.5 * std::sin(mid))));
    QVERIFY(!path.contains(apex + QPointF(radius * 1.05 * std::cos(mid), radius * 1.05 * std::sin(mid))));
    QVERIFY(rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(path.boundingRect()));
    QCOMPARE(path.boundingRect().left(), apex.x());
    QCOMPARE(path.boundingRect().top(), apex.y());
    QVERIFY(qAbs(path.boundingRect().right() - (apex.x() + radius)) < 1e-6);
}

void RadarBeamTest::emptyRectGivesDegenerateSliceAtCentre_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::newRow("zero width") << QRectF(10, 10, 0, 50);
    QTest::newRow("zero height") << QRectF(10, 10, 50, 0);
    QTest::newRow("null") << QRectF();
}

void RadarBeamTest::emptyRectGivesDegenerateSliceAtCentre()
{
    QFETCH(QRectF, rect);
    const QPainterPath path = RadarBeam().path(rect);
    for (int i = 0; i < path.elementCount(); ++i)
        QVERIFY(near(path.elementAt(i), rect.center()));
    QCOMPARE(path.boundingRect().size(), QSizeF(0, 0));
}

VANTOREL_TEST(RadarBeamTest)
#include "RadarBeamTest.moc"
