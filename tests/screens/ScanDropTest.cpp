/*
 * Checks that each scan or refresh still completes when the local exchange drops single requests.
 * Each data row names a scan and the paths whose next request loses its connection. The test first
 * counts the answered requests of a fault-free run and stores snapshots. It then arms one-shot
 * drop faults and runs the scan to its end. Finally it compares request counts, the failure text
 * and what the scan stored. init and cleanup bracket every row with the fixture's start and end,
 * so faults and stored state do not carry over between rows.
 */
#include "ScanDropTest.h"

#include "ScanRunFixture.h"

#include <QTest>

using namespace ScanRunFixture;

void ScanDropTest::init()
{
    startTest();
}

void ScanDropTest::cleanup()
{
    endTest();
}

void ScanDropTest::droppedRequestsAreSentAgain_data()
{
    QTest::addColumn<QString>("scan");
    // Each path loses the connection of its next request (with " last": of the scan's last
    // contract), once.
    QTest::addColumn<QStringList>("drops");
    const QString tickers = QStringLiteral("/fapi/v1/ticker/24hr");
    const QString list = QStringLiteral("/fapi/v1/exchangeInfo");
    for (const char *scan : {"holdings", "funding rate", "buying opportunity"}) {
        const QString name = QString::fromLatin1(scan);
        QTest::addRow("%s, the contract list", scan) << name << QStringList{list};
        QTest::addRow("%s, the first ticker", scan) << name << QStringList{tickers};
        // The " last" suffix is split off in the test and turns into a fault on the request for
        // the scan's last contract symbol instead of the path's next request.
        QTest::addRow("%s, the last contract's ticker", scan) << name << QStringList{tickers + QStringLiteral(" last")};
    }
    // The two requests that complete the holdings scan's first match, one right after the other.
    QTest::newRow("holdings, two drops back to back")
        << "holdings"
        << QStringList{QStringLiteral("/fapi/v1/premiumIndex"), QStringLiteral("/futures/data/topLongShortAccountRatio")};
    QTest::newRow("holdings, a drop on every kind of request")
        << "holdings"
        << QStringList{list, tickers, QString::fromStdString(HoldingsFixture::kPositionRatio),
                       QStringLiteral("/fapi/v1/premiumIndex"), QStringLiteral("/futures/data/topLongShortAccountRatio")};
    QTest::newRow("buying opportunity, the first klines") << "buying opportunity" << QStringList{"/fapi/v1/klines"};
    QTest::newRow("market overview, the contract list") << "market overview" << QStringList{list};
    QTest::newRow("market overview, all tickers") << "market overview" << QStringList{tickers};
    // Requests that run side by side.
    QTest::newRow("market overview, two drops side by side")
        << "market overview" << QStringList{QStringLiteral("/fapi/v1/premiumIndex"), QStringLiteral("/fapi/v1/klines")};
}



void ScanDropTest::droppedRequestsAreSentAgain()
{
    QFETCH(QString, scan);
    QFETCH(QStringList, drops);
    // The clean run is the baseline: with drops, the answered requests must equal it exactly,
    // while each drop adds one unanswered request.
    const int cleanRequests = requestsOfCleanRun(scan);
    QVERIFY2(cleanRequests > 0, "the scan completes without faults");
    storeSnapshots();
    // The preferences bytes from before the faulted run; scans that store nothing must leave them
    // unchanged.
    const QByteArray storedBefore = preferencesFile();
    for (const QString &drop : drops) {
        const QStringList parts = drop.split(QLatin1Char(' '));
        LocalExchange::Fault once;
        once.drop = true;
        // One firing per fault, so the request sent again is answered and the run can finish.
        once.times = 1;
        if (parts.size() > 1)
            once.symbol = lastContractOf(scan);
        exchange().setFault(parts[0].toStdString(), once);
    }

    ConsoleCapture console;
    ScanUnderTest under = scanNamed(scan, console);
    QVERIFY(under.runToEnd());
    const QString failure = under.failure();
    console.restore();

    // Each drop happened, and its request went again: no other request was added.
    QCOMPARE(unansweredRequests(), int(drops.size()));
    // Equal to the clean count, so nothing beyond the resends went out.
    QCOMPARE(answeredRequests(), cleanRequests);
    QCOMPARE(failure, QString());
    QVERIFY(under.hasInitialData());
    QVERIFY(under.resultCount() > 0);
    if (scan == QLatin1String("holdings")) {
        const std::optional<HoldingsCache> stored = HoldingsCacheManager().loadCache();
        QVERIFY(stored);
        QCOMPARE(stored->filteredSymbols.size(), under.resultCount());
        // Its first symbol must not be STOREDUSDT, so the list is the new run's result and not the
        // snapshot stored before the run.
        QVERIFY(stored->filteredSymbols.front().symbol != "STOREDUSDT");
    } else if (scan == QLatin1String("market overview")) {
        const std::optional<MarketOverviewCache> stored = MarketOverviewCacheManager().loadCache();
        QVERIFY(stored);
        QVERIFY(stored->totalContractsCount > 1);
    } else {
        // Scans other than holdings and market overview must leave the preferences file byte for
        // byte as it was.
        QCOMPARE(preferencesFile(), storedBefore);
    }
}

VANTOREL_TEST(ScanDropTest)
