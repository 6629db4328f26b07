#include "kit/SymbolImage.h"
#include "support/QtTestRun.h"
#include "kit/SymbolName.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

// Every symbol image name any screen draws, and that each is drawn with a real glyph.
class SymbolTableTest : public QObject
{
    Q_OBJECT

private slots:
    void everySymbolNameOfTheScreensIsDrawn_data();
    void everySymbolNameOfTheScreensIsDrawn();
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

    // The embedded icon font, not a system fallback, has the glyph.
    const QFont font = SymbolName::font(20);
    QCOMPARE(SymbolName::fontFamily(), QStringLiteral("Material Icons"));
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), QStringLiteral("Material Icons"));
    QVERIFY2(raw.supportsCharacter(symbol->codepoint()), qPrintable(QString::number(symbol->codepoint(), 16)));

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
