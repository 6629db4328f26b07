/*
 * Checks ChartValueScale::fit, which widens a range of values to bounds on round steps and lists
 * evenly spaced marks between them. Each case passes the values, the 5 that fit takes as its
 * second argument and whether zero must be included, then compares the bounds and mark positions.
 * One test checks mark labels with and without a formatter. Another checks that extreme ranges
 * give no step and no marks.
 */
#include "kit/charts/ChartValueScale.h"
#include "support/QtTestRun.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Keeps only the position of each mark, for comparison with the expected numbers.
QList<double> positionsOf(const QList<ChartAxisMark> &marks)
{
    QList<double> positions;
    for (const ChartAxisMark &mark : marks)
        positions.append(mark.position);
    return positions;
}

} // namespace

class ChartValueScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void spanWidensToRoundMarks_data();
    void spanWidensToRoundMarks();
    void formatterLabelsEveryMark();
    void valuesTooFarApartGetNoMarks_data();
    void valuesTooFarApartGetNoMarks();
};

void ChartValueScaleTest::spanWidensToRoundMarks_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("includesZero");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QList<double>>("marks");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Values from 0.5 to 2.1 plus zero widen to 0..2.5 with a step of 0.5; without zero, 1.2..1.6
    // already sits on steps of 0.1.
    QTest::newRow("ratios from zero") << QList<double>{0.5, 2.1, 1.2} << true << 0.0 << 2.5
                                      << QList<double>{0, 0.5, 1, 1.5, 2, 2.5};
    QTest::newRow("ratios alone") << QList<double>{1.2, 1.6} << false << 1.2 << 1.6
                                  << QList<double>{1.2, 1.3, 1.4, 1.5, 1.6};
    QTest::newRow("oscillator") << QList<double>{0, 100} << true << 0.0 << 100.0
                                << QList<double>{0, 20, 40, 60, 80, 100};
    QTest::newRow("small values both sides of zero") << QList<double>{-0.003, 0.0021} << true << -0.004 << 0.004
                                                     << QList<double>{-0.004, -0.002, 0, 0.002, 0.004};
    QTest::newRow("all negative reaches zero") << QList<double>{-7, -3} << true << -8.0 << 0.0
                                               << QList<double>{-8, -6, -4, -2, 0};
    // Empty input and all-zero input both end up at 0..1 in steps of 0.2.
    QTest::newRow("no values") << QList<double>{} << true << 0.0 << 1.0 << QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1};
    QTest::newRow("only zero") << QList<double>{0, 0} << true << 0.0 << 1.0 << QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1};
    // A lone value of 5 gets a span around it, 4.4..5.6, instead of a zero-width range.
    QTest::newRow("one value away from zero") << QList<double>{5} << false << 4.4 << 5.6
                                              << QList<double>{4.4, 4.6, 4.8, 5, 5.2, 5.4, 5.6};
    // NaN and both infinities are ignored, which leaves only 3, so the range is 0..3 in whole
    // steps.
    QTest::newRow("values that are not numbers") << QList<double>{nan, 3, infinity, -infinity} << true << 0.0 << 3.0
                                                 << QList<double>{0, 1, 2, 3};
}

void ChartValueScaleTest::spanWidensToRoundMarks()
{
    QFETCH(QList<double>, values);
    QFETCH(bool, includesZero);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QList<double>, marks);

    const ChartValueScale scale = ChartValueScale::fit(values, 5, includesZero);
    // Adding 1 to both sides lets qFuzzyCompare handle an expected 0, where it would otherwise
    // fail on any nonzero difference.
    QVERIFY(qFuzzyCompare(scale.lowerBound() + 1, lower + 1));
    QVERIFY(qFuzzyCompare(scale.upperBound() + 1, upper + 1));
    const QList<double> positions = positionsOf(scale.marks());
    QCOMPARE(positions.size(), marks.size());
    for (qsizetype i = 0; i < marks.size(); ++i) {
        QVERIFY2(qFuzzyCompare(positions[i] + 1, marks[i] + 1), qPrintable(QString::number(positions[i])));
        // Zero is exactly zero, never a rounding error away from it.
        if (marks[i] == 0)
            QCOMPARE(positions[i], 0.0);
    }
}

void ChartValueScaleTest::formatterLabelsEveryMark()
{
    const ChartValueScale scale = ChartValueScale::fit({-0.003, 0.0021}, 5, true);
    // The formatter is called with each mark's value to build that mark's label.
    const QList<ChartAxisMark> marks = scale.marks([](double value) { return QString::asprintf("%.4f", value); });
    QStringList labels;
    for (const ChartAxisMark &mark : marks)
        labels.append(mark.label);
    QCOMPARE(labels, (QStringList{"-0.0040", "-0.0020", "0.0000", "0.0020", "0.0040"}));
    // Without a formatter, the plain number.
    QCOMPARE(ChartValueScale::fit({0, 100}, 5, true).marks().at(1).label, QStringLiteral("20"));
}

void ChartValueScaleTest::valuesTooFarApartGetNoMarks_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("includesZero");

    const double largest = std::numeric_limits<double>::max();
    // -max to max has a span that overflows a double to infinity; 1e-320 is a subnormal value, too
    // small for any step.
    QTest::newRow("span beyond a double") << QList<double>{-largest, largest} << true;
    QTest::newRow("span below the smallest step") << QList<double>{1e-320} << false;
}

void ChartValueScaleTest::valuesTooFarApartGetNoMarks()
{
    QFETCH(QList<double>, values);
    QFETCH(bool, includesZero);

    const ChartValueScale scale = ChartValueScale::fit(values, 5, includesZero);
    QCOMPARE(scale.step(), 0.0);
    QVERIFY(scale.marks().isEmpty());
    // The bounds must still be ordered unless their difference is infinite, zero, subnormal or
    // NaN, all of which std::isnormal rejects.
    QVERIFY(scale.lowerBound() < scale.upperBound() || !std::isnormal(scale.upperBound() - scale.lowerBound()));
}

VANTOREL_TEST(ChartValueScaleTest)
#include "ChartValueScaleTest.moc"
