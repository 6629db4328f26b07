/*
 * Checks ChartTimeScale, which maps epoch seconds onto evenly spaced slots and places axis marks
 * on round local times. fit takes the row times and whether bars are drawn. The tests then read
 * the slot width and count, the axis bounds, the position and slot of single times, the marks for
 * a desired count in a time zone, and the static label text. Helpers build times from local
 * wall-clock dates, make runs of evenly spaced times and pull the labels out of a mark list.
 * initTestCase fixes the process time zone first, since the cases with an invalid QTimeZone depend
 * on it.
 */
#include "kit/charts/ChartTimeScale.h"
#include "support/QtTestRun.h"

#include <QDateTime>
#include <QtTest>

#include <ctime>

namespace {

// Seconds in an hour; every time in these tests is a whole number of epoch seconds.
constexpr qint64 kHour = 3600;

QTimeZone zone(const char *id)
{
    return QTimeZone(QByteArray(id));
}

// Converts a wall-clock time in the given zone to epoch seconds, so cases can be written as local
// dates and still come out right across clock changes.
qint64 localTime(int year, int month, int day, int hour, int minute, const QTimeZone &in)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), in).toSecsSinceEpoch();
}

// Gives count times starting at first, step seconds apart; for example (t, 900, 3) gives t, t +
// 900, t + 1800.
QList<qint64> evenTimes(qint64 first, qint64 step, int count)
{
    QList<qint64> times;
    for (int i = 0; i < count; ++i)
        times.append(first + i * step);
    return times;
}

// Collects each mark's label in order, for comparing against an expected list.
QStringList labelsOf(const QList<ChartAxisMark> &marks)
{
    QStringList labels;
    for (const ChartAxisMark &mark : marks)
        labels.append(mark.label);
    return labels;
}

} // namespace

class ChartTimeScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void evenRowsStandInWholeSlots_data();
    void evenRowsStandInWholeSlots();
    void slotsNeverOutnumberTheLimit();
    void unplottableTimesAreLeftOut();
    void marksFallOnRoundLocalTimes_data();
    void marksFallOnRoundLocalTimes();
    void marksNeverExceedTheDesiredCount_data();
    void marksNeverExceedTheDesiredCount();
    void labelsReadMonthDayHourMinute_data();
    void labelsReadMonthDayHourMinute();
};

void ChartTimeScaleTest::initTestCase()
{
    // The machine's local time, for the cases that ask for it.
    qputenv("TZ", "Asia/Tokyo");
    // tzset makes the C library reread TZ; without it the changed environment may not reach
    // local-time conversions in this process.
    tzset();
}

void ChartTimeScaleTest::evenRowsStandInWholeSlots_data()
{
    // Each row gives the input times, whether bars are drawn, the expected slot width, slot count
    // and axis bounds, and one probe time with its expected position.
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<bool>("withBars");
    QTest::addColumn<qint64>("slotSeconds");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<qint64>("probe");
    QTest::addColumn<double>("probePosition");

    const qint64 t0 = 1'700'000'000;
    // A missing row leaves its slot empty; order does not matter.
    const QList<qint64> gap = {t0 + 3 * kHour, t0, t0 + kHour};
    // Times t0, t0 + 1 h and t0 + 3 h need four hour-wide slots; with bars the axis runs half a
    // slot past both ends, from -0.5 to 3.5, and t0 + 3 h sits at 3.
    QTest::newRow("bars with a gap") << gap << true << kHour << 4 << -0.5 << 3.5 << t0 + 3 * kHour << 3.0;
    // Without bars the axis ends on the first and last slot, 0 to 3, and t0 + 1 h sits at 1.
    QTest::newRow("lines with a gap") << gap << false << kHour << 4 << 0.0 << 3.0 << t0 + kHour << 1.0;
    // Duplicates collapse: two distinct times 900 s apart give two 900-second slots, and t0 + 450,
    // halfway between them, is at 0.5.
    QTest::newRow("repeated times") << QList<qint64>{t0, t0, t0 + 900, t0 + 900} << true << qint64(900) << 2
                                    << -0.5 << 1.5 << t0 + 450 << 0.5;
    // A single time has no spacing to measure, so the expected slot width is kLoneSlotSeconds.
    QTest::newRow("one time") << QList<qint64>{t0} << false << ChartTimeScale::kLoneSlotSeconds << 1 << -0.5
                              << 0.5 << t0 << 0.0;
}

void ChartTimeScaleTest::evenRowsStandInWholeSlots()
{
    QFETCH(QList<qint64>, times);
    QFETCH(bool, withBars);
    QFETCH(qint64, slotSeconds);
    QFETCH(int, slotCount);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(qint64, probe);
    QFETCH(double, probePosition);

    const ChartTimeScale scale = ChartTimeScale::fit(times, withBars);
    QVERIFY(!scale.isEmpty());
    QCOMPARE(scale.slotSeconds(), slotSeconds);
    QCOMPARE(scale.slotCount(), slotCount);
    QCOMPARE(scale.lowerBound(), lower);
    QCOMPARE(scale.upperBound(), upper);
    QCOMPARE(scale.position(probe), probePosition);
    // Every input time must land in a valid slot equal to its rounded position, which ties slot()
    // and position() together.
    for (qint64 time : times) {
        const int slot = scale.slot(time);
        QVERIFY(slot >= 0 && slot < scale.slotCount());
        QCOMPARE(double(slot), std::round(scale.position(time)));
    }
}

void ChartTimeScaleTest::slotsNeverOutnumberTheLimit()
{
    // Two rows a second apart and one a day later would ask for 86 401 slots.
    const qint64 t0 = 1'700'000'000;
    const ChartTimeScale scale = ChartTimeScale::fit({t0, t0 + 1, t0 + 86400}, true);
    QVERIFY(scale.slotCount() <= ChartTimeScale::kMaxSlots);
    QVERIFY(scale.slotSeconds() > 1);
    // Once the count is capped, slots are wider than one second, so t0 + 1 shares slot 0 with t0
    // and the last time takes the last slot.
    QCOMPARE(scale.slot(t0 + 86400), scale.slotCount() - 1);
    QCOMPARE(scale.slot(t0 + 1), 0);
}

void ChartTimeScaleTest::unplottableTimesAreLeftOut()
{
    const qint64 t0 = 1'700'000'000;
    // Both qint64 extremes and a far-future time are all unplottable, so the scale is empty and
    // has no slots and no marks.
    const ChartTimeScale onlyBad = ChartTimeScale::fit({std::numeric_limits<qint64>::min(),
                                                        std::numeric_limits<qint64>::max(), 1'000'000'000'000'000},
                                                       true);
    QVERIFY(onlyBad.isEmpty());
    QCOMPARE(onlyBad.slotCount(), 0);
    QVERIFY(onlyBad.marks(6, zone("UTC")).isEmpty());

    // The unplottable maximum is dropped, leaving two times an hour apart: hour-wide slots and,
    // without bars, an upper bound of 1.
    const ChartTimeScale mixed = ChartTimeScale::fit({std::numeric_limits<qint64>::max(), t0, t0 + kHour}, false);
    QCOMPARE(mixed.slotSeconds(), kHour);
    QCOMPARE(mixed.upperBound(), 1.0);
    // isPlottable has an exact upper edge: this value is rejected and the second before it is
    // accepted.
    QVERIFY(!ChartTimeScale::isPlottable(253402300800));
    QVERIFY(ChartTimeScale::isPlottable(253402300799));
}

void ChartTimeScaleTest::marksFallOnRoundLocalTimes_data()
{
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("positions");

    const QTimeZone shanghai = zone("Asia/Shanghai");
    const qint64 monday = localTime(2024, 6, 10, 0, 0, shanghai);
    // A week is 168 hours, or 42 four-hour slots, so the Monday midnights fall at 0, 42, 84 and so
    // on.
    QTest::newRow("200 four-hour rows: Mondays")
        << evenTimes(monday, 4 * kHour, 200) << shanghai
        << QStringList{"06-10 00:00", "06-17 00:00", "06-24 00:00", "07-01 00:00", "07-08 00:00"}
        << QList<double>{0, 42, 84, 126, 168};
    // 500 rows span 2000 hours, about twelve Mondays, more than six marks, so the marks step to
    // every other Monday, 84 slots apart.
    QTest::newRow("500 four-hour rows: every other Monday")
        << evenTimes(monday, 4 * kHour, 500) << shanghai
        << QStringList{"06-10 00:00", "06-24 00:00", "07-08 00:00", "07-22 00:00", "08-05 00:00", "08-19 00:00"}
        << QList<double>{0, 84, 168, 252, 336, 420};
    // From 14:07 to 02:22 the next day.
    QTest::newRow("50 fifteen-minute rows: even hours")
        << evenTimes(localTime(2024, 3, 5, 14, 7, shanghai), 900, 50) << shanghai
        << QStringList{"03-05 16:00", "03-05 18:00", "03-05 20:00", "03-05 22:00", "03-06 00:00", "03-06 02:00"}
        << QList<double>{113 / 15.0, 233 / 15.0, 353 / 15.0, 473 / 15.0, 593 / 15.0, 713 / 15.0};
    // The clocks go forward at 02:00 on 31 March: noon that day is 35 real hours after the
    // first row, not 36.
    const QTimeZone berlin = zone("Europe/Berlin");
    // Hourly slots count real hours, so every mark after the skipped hour lands one slot early; 1
    // April midnight is at 47, not 48.
    QTest::newRow("hourly rows over a clock change: local noon and midnight")
        << evenTimes(localTime(2024, 3, 30, 0, 0, berlin), kHour, 49) << berlin
        << QStringList{"03-30 00:00", "03-30 12:00", "03-31 00:00", "03-31 12:00", "04-01 00:00"}
        << QList<double>{0, 12, 24, 35, 47};
    // Counting days from 1 January 2023, 1 July is day 181 (31+28+31+30+31+30), 1 January 2024 is
    // day 365, and 1 July 2024 is day 547 because 2024 has 29 February.
    QTest::newRow("two years of days: half years")
        << evenTimes(localTime(2023, 1, 1, 0, 0, shanghai), 24 * kHour, 731) << shanghai
        << QStringList{"01-01 00:00", "07-01 00:00", "01-01 00:00", "07-01 00:00"}
        << QList<double>{0, 181, 365, 547};
    // An invalid zone is the machine's local time (Tokyo here).
    QTest::newRow("local time") << evenTimes(localTime(2024, 3, 5, 14, 7, zone("Asia/Tokyo")), 900, 50) << QTimeZone()
                                << QStringList{"03-05 16:00", "03-05 18:00", "03-05 20:00", "03-05 22:00",
                                               "03-06 00:00", "03-06 02:00"}
                                << QList<double>{113 / 15.0, 233 / 15.0, 353 / 15.0, 473 / 15.0, 593 / 15.0,
                                                 713 / 15.0};
}

void ChartTimeScaleTest::marksFallOnRoundLocalTimes()
{
    QFETCH(QList<qint64>, times);
    QFETCH(QTimeZone, zone);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, positions);

    // fit is called without bars, so position 0 is the first row and positions count slots from
    // it.
    const QList<ChartAxisMark> marks = ChartTimeScale::fit(times, false).marks(6, zone);
    QCOMPARE(labelsOf(marks), labels);
    QCOMPARE(marks.size(), positions.size());
    for (qsizetype i = 0; i < marks.size(); ++i)
        QCOMPARE(marks[i].position, positions[i]);
}

void ChartTimeScaleTest::marksNeverExceedTheDesiredCount_data()
{
    QTest::addColumn<qint64>("span");
    QTest::addColumn<int>("desired");

    // Spans from 30 seconds up to about 8000 years, each tried with 1, 3 and 6 desired marks.
    for (qint64 span : {qint64(30), qint64(600), qint64(5 * kHour), qint64(13 * kHour), qint64(30 * kHour),
                        qint64(9 * 24 * kHour), qint64(100 * 24 * kHour), qint64(3000 * 24 * kHour),
                        qint64(8000) * 365 * 24 * kHour})
        for (int desired : {1, 3, 6})
            QTest::addRow("%lld s, %d marks", span, desired) << span << desired;
}

void ChartTimeScaleTest::marksNeverExceedTheDesiredCount()
{
    QFETCH(qint64, span);
    QFETCH(int, desired);

    // A fixed early start in UTC; only the span changes between rows.
    const qint64 first = localTime(1000, 1, 1, 0, 0, zone("UTC"));
    const QList<ChartAxisMark> marks = ChartTimeScale::fit({first, first + span}, false).marks(desired, zone("UTC"));
    // The failure message lists the labels, so a failing row shows which marks it got.
    QVERIFY2(marks.size() <= desired, qPrintable(labelsOf(marks).join(", ")));
    // Marks must come in strictly increasing position.
    for (qsizetype i = 1; i < marks.size(); ++i)
        QVERIFY(marks[i].position > marks[i - 1].position);
    // Anything longer than an hour has room for a round time.
    if (span > kHour && desired > 1)
        QVERIFY(!marks.isEmpty());
}

void ChartTimeScaleTest::labelsReadMonthDayHourMinute_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<QString>("label");

    const QTimeZone shanghai = zone("Asia/Shanghai");
    QTest::newRow("afternoon") << localTime(2024, 3, 5, 14, 7, shanghai) << shanghai << "03-05 14:07";
    QTest::newRow("midnight") << localTime(2024, 12, 31, 0, 0, shanghai) << shanghai << "12-31 00:00";
    // The same instant reads 06:07 in UTC, eight hours behind Shanghai, and 15:07 in the Tokyo
    // zone set in initTestCase, one hour ahead.
    QTest::newRow("same instant in another zone") << localTime(2024, 3, 5, 14, 7, shanghai) << zone("UTC")
                                                  << "03-05 06:07";
    QTest::newRow("machine's local time") << localTime(2024, 3, 5, 14, 7, shanghai) << QTimeZone() << "03-05 15:07";
}

void ChartTimeScaleTest::labelsReadMonthDayHourMinute()
{
    QFETCH(qint64, time);
    QFETCH(QTimeZone, zone);
    QFETCH(QString, label);
    QCOMPARE(ChartTimeScale::label(time, zone), label);
}

VANTOREL_TEST(ChartTimeScaleTest)
#include "ChartTimeScaleTest.moc"
