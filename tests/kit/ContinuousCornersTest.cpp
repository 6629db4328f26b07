#include "kit/ContinuousCorners.h"
#include "support/QtTestRun.h"

#include <QPainterPath>
#include <QTest>

// The continuous rounded rectangle the card outlines and badges are drawn with.
class ContinuousCornersTest : public QObject
{
    Q_OBJECT

private slots:
    void staysOnItsRectangle_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("radius");
        QTest::newRow("card") << QRectF(0, 0, 200, 120) << 16.0;
        QTest::newRow("badge") << QRectF(3, 5, 40, 18) << 4.0;
        QTest::newRow("radius larger than the rectangle") << QRectF(0, 0, 30, 10) << 50.0;
        QTest::newRow("no radius") << QRectF(1, 1, 10, 10) << 0.0;
    }

    void staysOnItsRectangle()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, radius);
        const QPainterPath path = continuousRoundedRect(rect, radius);
        const QRectF bounds = path.boundingRect();
        QVERIFY2(qAbs(bounds.left() - rect.left()) < 1e-6 && qAbs(bounds.right() - rect.right()) < 1e-6 &&
                     qAbs(bounds.top() - rect.top()) < 1e-6 && qAbs(bounds.bottom() - rect.bottom()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(bounds.x()).arg(bounds.y()).arg(bounds.width())
                                .arg(bounds.height())));
        QVERIFY(path.contains(rect.center()));
        // Each edge's middle lies on the outline: the corners never eat a whole side.
        QVERIFY(path.contains(QPointF(rect.center().x(), rect.top() + 0.01)));
        QVERIFY(path.contains(QPointF(rect.left() + 0.01, rect.center().y())));
        // A rounded corner leaves the corner point out.
        QCOMPARE(path.contains(rect.topLeft() + QPointF(0.01, 0.01)), radius <= 0);
        QCOMPARE(path.contains(rect.bottomRight() - QPointF(0.01, 0.01)), radius <= 0);
    }

    void cornerBeginsBeforeACircularOne()
    {
        const double r = 16;
        const QRectF rect(0, 0, 200, 120);
        const QPainterPath continuous = continuousRoundedRect(rect, r);
        QPainterPath circular;
        circular.addRoundedRect(rect, r, r);
        // Just beside the edge, one radius from the corner: a circular arc has already reached
        // the edge there, the continuous curve is still bending towards it.
        const QPointF nearEdge(r, r * 0.005);
        QVERIFY(circular.contains(nearEdge));
        QVERIFY(!continuous.contains(nearEdge));
        // Past the curve's start the outline is the straight edge.
        QVERIFY(continuous.contains(QPointF(r * 1.6, 0.01)));
    }
};

VANTOREL_TEST(ContinuousCornersTest)
#include "ContinuousCornersTest.moc"
