/*
 * Checks how OpportunityCardInline writes and colours each figure, its fixed captions, and where
 * its label columns sit at several widths. Labels are found by object name with findChild.
 * record() supplies a baseline, and each data row of the figures test changes just one field of
 * it. edges turns a group of labels into its left and right extent in the card's coordinates, and
 * the placement test compares those extents against the 24-point padding and against each other.
 */
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"
#include "screens/buying_opportunity/OpportunityCardInline.h"
#include "support/QtTestRun.h"

#include <QTest>

using namespace DesignSystem;

namespace {

// A record as the scan builds it, before a case changes one field.
BuyingOpportunityItemInline record()
{
    // Baseline values; each case overrides one field so that the checked label's text and colour
    // depend on that field alone.
    BuyingOpportunityItemInline item;
    item.symbol = "BUYMATCHUSDT";
    item.price = "0.25";
    item.priceChangePercent = "1.5";
    item.fundingRate = "-0.0001";
    item.stochRSI = 0;
    item.macd = 0.5;
    item.volume = "25000000";
    return item;
}

TextLabel *labelOf(const QWidget &card, const QString &name)
{
    // findChild searches all descendants and returns nullptr when no TextLabel has that object
    // name.
    return card.findChild<TextLabel *>(name);
}

// The left and right edges of a column of labels, in the card's coordinates.
std::pair<int, int> edges(const QWidget &card, std::initializer_list<const char *> names)
{
    // left starts at the card's width and right at 0, so the first label sets both.
    int left = card.width();
    int right = 0;
    for (const char *name : names) {
        const TextLabel *label = labelOf(card, QString::fromLatin1(name));
        // mapTo carries the label's origin through any nested parents into card coordinates.
        const QRect area(label->mapTo(&card, QPoint()), label->size());
        left = std::min(left, area.left());
        // QRect::right() is the last pixel column, hence the + 1: a label at x 24 that is 100 wide
        // gives 124.
        right = std::max(right, area.right() + 1);
    }
    return {left, right};
}

} // namespace

// The card's texts, colours and placement. Main thread.
class OpportunityCardInlineTest : public QObject
{
    Q_OBJECT

private slots:
    void showsEachFigureInItsColour_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");

        // Colours are read from the design system, so the expectations follow the palette.
        const QColor success = Colors::success();
        const QColor bearish = Colors::bearish();
        const QColor plain = Colors::textPrimary();
        QTest::newRow("symbol unchanged") << "symbol" << "1000PEPEUSDT" << "symbol" << "1000PEPEUSDT" << plain;
        // Rows trace the formats: stochRSI with two places, macd with six (zero counts as
        // bearish), and change with a sign and two places plus %; -0.004 keeps its minus and stays
        // bearish.
        QTest::newRow("stochRSI two places") << "stochRSI" << "3.14159" << "stochRSI" << "3.14" << success;
        QTest::newRow("stochRSI zero") << "stochRSI" << "0" << "stochRSI" << "0.00" << success;
        QTest::newRow("macd positive") << "macd" << "0.0001234" << "macd" << "0.000123" << success;
        QTest::newRow("macd zero") << "macd" << "0" << "macd" << "0.000000" << bearish;
        QTest::newRow("macd negative") << "macd" << "-0.25" << "macd" << "-0.250000" << bearish;
        QTest::newRow("price six places") << "price" << "12.5" << "price" << "12.500000" << plain;
        QTest::newRow("price not a number") << "price" << "n/a" << "price" << "n/a" << plain;
        QTest::newRow("change up") << "change" << "2.5" << "priceChange" << "+2.50%" << success;
        QTest::newRow("change zero") << "change" << "0" << "priceChange" << "+0.00%" << success;
        QTest::newRow("change down") << "change" << "-2.5" << "priceChange" << "-2.50%" << bearish;
        QTest::newRow("change rounds to zero from below") << "change" << "-0.004" << "priceChange" << "-0.00%"
                                                          << bearish;
        // Text that is not a number is passed through with % appended, in the plain colour.
        QTest::newRow("change not a number") << "change" << "abc" << "priceChange" << "abc%" << plain;
        // Funding is scaled by 100 with four places (-0.0003 gives -0.0300%); a negative rate
        // shows as success and a positive one as bearish.
        QTest::newRow("funding negative") << "funding" << "-0.0003" << "fundingRate" << "-0.0300%" << success;
        QTest::newRow("funding positive") << "funding" << "0.0001" << "fundingRate" << "+0.0100%" << bearish;
        // The placeholder of a failed request is no rate; a rate of zero sent by the exchange is.
        QTest::newRow("funding placeholder of a failed request") << "funding" << "0" << "fundingRate" << "—"
                                                                  << Colors::textTertiary();
        // "0" and "0.00000000" parse to the same value, so the card must tell them apart by their
        // raw text.
        QTest::newRow("funding zero sent by the exchange") << "funding" << "0.00000000" << "fundingRate"
                                                            << "+0.0000%" << bearish;
        // A negative zero is shown the same as zero: +0.0000% and bearish.
        QTest::newRow("funding negative zero") << "funding" << "-0.00000000" << "fundingRate" << "+0.0000%"
                                                << bearish;
        // Unlike change, funding text that is not a number shows 0.0000% and not the raw text.
        QTest::newRow("funding not a number") << "funding" << "x" << "fundingRate" << "0.0000%" << plain;
        // Volume is scaled to M or B with two places; text that is not a number passes through.
        QTest::newRow("volume millions") << "volume" << "25000000" << "volume" << "25.00M" << plain;
        QTest::newRow("volume billions") << "volume" << "1500000000" << "volume" << "1.50B" << plain;
        QTest::newRow("volume not a number") << "volume" << "--" << "volume" << "--" << plain;
    }

    void showsEachFigureInItsColour()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        BuyingOpportunityItemInline item = record();
        const std::string raw = value.toStdString();
        if (field == "symbol")
            item.symbol = raw;
        else if (field == "stochRSI")
            item.stochRSI = value.toDouble();
        else if (field == "macd")
            item.macd = value.toDouble();
        else if (field == "price")
            item.price = raw;
        else if (field == "change")
            item.priceChangePercent = raw;
        else if (field == "funding")
            item.fundingRate = raw;
        else
            item.volume = raw;

        // The card is never shown here, so its texts and colours must already be set when it is
        // constructed.
        const OpportunityCardInline card(item);
        const TextLabel *shown = labelOf(card, label);
        // Stops before a missing label would be dereferenced and names it in the message.
        QVERIFY2(shown, qPrintable(label));
        QCOMPARE(shown->text(), text);
        QCOMPARE(shown->color(), colour);
    }

    void showsItsLabels()
    {
        const OpportunityCardInline card(record());
        const std::pair<const char *, const char *> fixed[] = {
            {"stochRSILabel", "StochRSI:"},  {"macdLabel", "MACD:"},           {"priceUnit", "USDT"},
            {"priceChangeTitle", "24h涨幅"}, {"fundingRateTitle", "资金费率"}, {"volumeTitle", "24h成交额"},
        };
        // Each fixed caption must match its text exactly and use the secondary colour.
        for (const auto &[name, text] : fixed) {
            const TextLabel *label = labelOf(card, QString::fromLatin1(name));
            QVERIFY2(label, name);
            QCOMPARE(label->text(), QString::fromUtf8(text));
            QCOMPARE(label->color(), Colors::textSecondary());
        }
    }

    void columnsKeepTheirPlacesAtAnyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 560;
        QTest::newRow("default window") << 860;
        QTest::newRow("wide") << 1600;
    }

    void columnsKeepTheirPlacesAtAnyWidth()
    {
        QFETCH(int, width);
        OpportunityCardInline card(record());
        // Sized to its own height hint and exposed so that the layout has placed every label
        // before edges are measured.
        card.resize(width, card.sizeHint().height());
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const int padding = 24;

        // Top row: the symbol block at the left edge, the price block at the right.
        QCOMPARE(edges(card, {"symbol", "stochRSILabel", "macdLabel"}).first, padding);
        QCOMPARE(edges(card, {"price"}).second, width - padding);
        QCOMPARE(edges(card, {"priceUnit"}).second, width - padding);

        // Bottom row: change left, turnover right, funding with equal gaps to both.
        const auto change = edges(card, {"priceChangeTitle", "priceChange"});
        const auto funding = edges(card, {"fundingRateTitle", "fundingRate"});
        const auto volume = edges(card, {"volumeTitle", "volume"});
        QCOMPARE(change.first, padding);
        QCOMPARE(volume.second, width - padding);
        // Allows 1 point of difference, since splitting an odd number of spare points leaves one
        // side a point wider.
        QVERIFY2(std::abs((funding.first - change.second) - (volume.first - funding.second)) <= 1,
                 qPrintable(QStringLiteral("gaps %1 and %2")
                                .arg(funding.first - change.second)
                                .arg(volume.first - funding.second)));
        // The two rows 16 apart inside 24 points of padding.
        const TextLabel *symbol = labelOf(card, QStringLiteral("symbol"));
        // The symbol must not start inside the top padding.
        QVERIFY(symbol->mapTo(&card, QPoint()).y() >= padding);
        const TextLabel *volumeValue = labelOf(card, QStringLiteral("volume"));
        // The volume value's bottom must stay clear of the bottom padding.
        QVERIFY(volumeValue->mapTo(&card, QPoint()).y() + volumeValue->height() <= card.height() - padding);
    }
};

VANTOREL_TEST(OpportunityCardInlineTest)

#include "OpportunityCardInlineTest.moc"
