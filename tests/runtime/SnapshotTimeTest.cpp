#include "runtime/SnapshotTime.h"
#include "support/QtTestRun.h"

#include <QLocale>
#include <QTest>

using namespace std::chrono_literals;

// The "last update" texts: the locale's medium time style, read back as fixed texts so that
// a garbled pattern (stray marks, brackets, a trailing comma) cannot pass.
class SnapshotTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void timeOfDayFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // 2024-03-01 06:05:09 UTC is 14:05:09 in Shanghai (no daylight saving there).
        QTest::newRow("en_US") << "en_US" << QStringLiteral("2:05:09\u202FPM");
        QTest::newRow("zh_CN") << "zh_CN" << QStringLiteral("14:05:09");
        QTest::newRow("zh_TW") << "zh_TW" << QStringLiteral("下午2:05:09");
        QTest::newRow("de_DE") << "de_DE" << QStringLiteral("14:05:09");
        QTest::newRow("es_ES") << "es_ES" << QStringLiteral("14:05:09");
        QTest::newRow("fa_IR") << "fa_IR" << QStringLiteral("۱۴:۰۵:۰۹");
        QTest::newRow("sq_AL") << "sq_AL" << QStringLiteral("2:05:09\u202Fe pasdites");
        // The program's own "C" locale reads as English.
        QTest::newRow("C") << "C" << QStringLiteral("2:05:09\u202FPM");
    }

    void timeOfDayFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const vantorel::SnapshotTime moment = vantorel::SnapshotTime(1709273109s + 250ms);
        QCOMPARE(vantorel::timeOfDay(moment, QLocale(locale), "Asia/Shanghai"), expected);
    }

    void localTimeOfDayUsesTheProgramsLocaleAndZone()
    {
        const QLocale saved;
        const QByteArray savedZone = qgetenv("TZ");
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        qputenv("TZ", "America/New_York");
        // 2024-07-01 18:30:00 UTC is 14:30:00 in New York under daylight saving.
        const QString text = vantorel::localTimeOfDay(vantorel::SnapshotTime(1719858600s));
        QLocale::setDefault(saved);
        if (savedZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedZone);
        QCOMPARE(text, QStringLiteral("14:30:00"));
    }
};

VANTOREL_TEST(SnapshotTimeTest)

#include "SnapshotTimeTest.moc"
