#include "kit/SymbolImage.h"
#include "support/QtTestRun.h"
#include "kit/SymbolName.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

// Every symbol image name any screen draws, and that each is drawn: with a real glyph of the
// icon font, or as the path the table names for it.
class SymbolTableTest : public QObject
{
    Q_OBJECT

private slots:
    void everySymbolNameOfTheScreensIsDrawn_data();
    void everySymbolNameOfTheScreensIsDrawn();
    void drawnSymbolsHaveTheirShape_data();
    void drawnSymbolsHaveTheirShape();
    void unknownNamesAreRefused();
    void literalNamesResolveAtCompileTime();
};

void SymbolTableTest::everySymbolNameOfTheScreensIsDrawn_data()
{
    QTest::addColumn<QString>("name");
    // Where each is used: tabs, sidebar, connection card, settings, statistic cards and the
    // screens of the three scans and the two analyses.
    const char *const names[] = {
        "globe.americas.fill",           // market overview tab
        "chart.bar.fill",                // holdings tab
        "exclamationmark.triangle.fill", // funding-rate tab, negative-rate card, symbol hint
        "arrow.up.circle.fill",          // buying-opportunity tab and welcome
        "function",                      // factor-analysis tab
        "chart.line.uptrend.xyaxis",     // quantitative tab, sidebar logo, gainers, start buttons
        "gearshape.fill",                // settings tab
        "wifi",                          // connection card header
        "arrow.clockwise",               // connection card, scan buttons
        "bell.circle.fill",              // settings: notifications
        "info.circle.fill",              // settings: about, info status badge
        "checkmark.circle.fill",         // success badge, symbol format hint
        "xmark.circle.fill",             // error badge
        "circle.fill",                   // neutral badge
        "arrow.up",                      // gainers, ascending sort
        "arrow.down",                    // descending sort
        "arrow.up.arrow.down",           // unsorted
        "chart.pie",                     // market trend card
        "chart.bar.xaxis",               // holdings welcome
        "magnifyingglass",               // scan buttons, empty results
        "radar",                         // holdings progress card
        "target",                        // holdings matches card
        "slider.horizontal.3",           // holdings filter card
        "waveform.path.ecg",             // funding-rate progress card
        "gauge.medium",                  // funding-rate risk card
        "chart.line.downtrend.xyaxis",   // funding-rate welcome, buying-opportunity feature
        "dollarsign.circle",             // buying-opportunity feature
        "timer",                         // buying-opportunity feature
        "clock",                         // buying-opportunity last update
        "exclamationmark.triangle",      // error views
        "chart.line.flattrend.xyaxis",   // buying-opportunity empty result
        "checkmark.square.fill",         // ticked checkbox
        "square",                        // unticked checkbox
    };
    for (const char *name : names)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void SymbolTableTest::everySymbolNameOfTheScreensIsDrawn()
{
    QFETCH(QString, name);
    const std::optional<SymbolName> symbol = SymbolName::fromString(name.toStdString());
    QVERIFY2(symbol.has_value(), "missing from the symbol table");
    QCOMPARE(QString::fromUtf8(symbol->name().data(), qsizetype(symbol->name().size())), name);

    if (symbol->path() == SymbolPath::none) {
        // The embedded icon font, not a system fallback, has the glyph.
        const QFont font = SymbolName::font(20);
        QCOMPARE(SymbolName::fontFamily(), QStringLiteral("Material Icons"));
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), QStringLiteral("Material Icons"));
        QVERIFY2(raw.supportsCharacter(symbol->codepoint()), qPrintable(QString::number(symbol->codepoint(), 16)));
    } else {
        // A path instead of a glyph, never both.
        QVERIFY(symbol->materialName().empty());
        QVERIFY(symbol->glyph().isEmpty());
    }

    // Drawn, it is not blank.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        SymbolImage::paint(painter, image.rect(), *symbol, 30, QFont::Normal, Qt::white);
    }
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    QVERIFY2(inked > 20, qPrintable(QStringLiteral("only %1 pixels drawn").arg(inked)));
}

void SymbolTableTest::drawnSymbolsHaveTheirShape_data()
{
    // Points on the symbol's 24-unit square that the drawing covers, and points it leaves
    // open, telling it from the icon font's nearest glyphs.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QPointF>>("inked");
    QTest::addColumn<QList<QPointF>>("open");
    QTest::newRow("chart.bar.xaxis: bars standing on an axis line")
        << "chart.bar.xaxis" << QList<QPointF>{{12, 10}, {9.25, 21}, {14.75, 21}}
        << QList<QPointF>{{9.25, 15}, {14.75, 15}};
    QTest::newRow("chart.line.downtrend.xyaxis: a falling line between two axes")
        << "chart.line.downtrend.xyaxis" << QList<QPointF>{{3, 12}, {12, 21}, {9, 8.75}}
        << QList<QPointF>{{17, 6}, {7, 17}};
    QTest::newRow("chart.line.flattrend.xyaxis: a level line between two axes")
        << "chart.line.flattrend.xyaxis" << QList<QPointF>{{3, 12}, {12, 21}, {12.5, 12}}
        << QList<QPointF>{{17, 5}, {12.5, 17.5}};
    QTest::newRow("waveform.path.ecg: a heartbeat line, no box")
        << "waveform.path.ecg" << QList<QPointF>{{4, 12.5}, {20.5, 12.5}, {14, 6}}
        << QList<QPointF>{{2.5, 4}, {21.5, 4}, {2.5, 20}, {21.5, 20}, {12, 22}};
    QTest::newRow("arrow.up.circle.fill: a filled disc, the arrow cut out")
        << "arrow.up.circle.fill" << QList<QPointF>{{5, 12}, {19, 12}, {12, 20}, {12, 3.5}}
        << QList<QPointF>{{12, 12}, {12, 15}, {1, 1}};
    QTest::newRow("dollarsign.circle: a ring round a dollar sign")
        << "dollarsign.circle" << QList<QPointF>{{2.5, 12}, {21.5, 12}, {12, 2.5}, {12, 21.5}}
        << QList<QPointF>{{5, 12}, {19, 12}, {7, 6}, {17, 18}};
    QTest::newRow("timer: an open dial with a hand")
        << "timer" << QList<QPointF>{{3.5, 13}, {20.5, 13}, {12, 13}, {10, 11}, {12, 3}}
        << QList<QPointF>{{16, 15}, {12, 18}, {7, 16}};
    QTest::newRow("function: an italic f and (x), no sigma")
        << "function" << QList<QPointF>{{6.5, 12}, {9, 9.2}, {9.2, 3.2}, {12.4, 14.25}, {22.2, 14.25}, {17.3, 14.25}}
        << QList<QPointF>{{15, 4}, {17, 4}, {10, 18.5}, {10, 15}, {17.3, 9.5}, {17.3, 19.5}};
}

void SymbolTableTest::drawnSymbolsHaveTheirShape()
{
    QFETCH(QString, name);
    QFETCH(QList<QPointF>, inked);
    QFETCH(QList<QPointF>, open);
    const std::optional<SymbolName> symbol = SymbolName::fromString(name.toStdString());
    QVERIFY(symbol.has_value());
    QVERIFY(symbol->path() != SymbolPath::none);

    // A 40-point symbol fills a 48-pixel square: two pixels per unit.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        SymbolImage::paint(painter, image.rect(), *symbol, 40, QFont::Normal, Qt::white);
    }
    const auto alphaAt = [&](QPointF unit) { return qAlpha(image.pixel((unit * 2).toPoint())); };
    for (const QPointF &point : inked)
        QVERIFY2(alphaAt(point) > 128, qPrintable(QStringLiteral("open at %1,%2").arg(point.x()).arg(point.y())));
    for (const QPointF &point : open)
        QVERIFY2(alphaAt(point) < 64, qPrintable(QStringLiteral("drawn at %1,%2").arg(point.x()).arg(point.y())));
}

void SymbolTableTest::unknownNamesAreRefused()
{
    QVERIFY(!SymbolName::fromString("chart.bar").has_value());
    QVERIFY(!SymbolName::fromString("").has_value());
    QVERIFY(!SymbolName::fromString("Radar").has_value());
}

void SymbolTableTest::literalNamesResolveAtCompileTime()
{
    // An unknown literal here would not compile.
    constexpr SymbolName radar = "radar";
    QCOMPARE(radar, *SymbolName::fromString("radar"));
    QCOMPARE(QString::fromLatin1(radar.materialName().data(), qsizetype(radar.materialName().size())),
             QStringLiteral("radar"));
}

VANTOREL_TEST(SymbolTableTest)
#include "SymbolTableTest.moc"
