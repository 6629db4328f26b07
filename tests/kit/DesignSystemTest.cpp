/*
 * Checks the DesignSystem tokens: colours, fonts, shadows, gradients, spacing and corner radii.
 * Colour and shadow tokens are functions that return references, so the data functions store the
 * function pointers as test columns and the test functions call them. The same references let
 * tokensAreBuiltOnce compare the returned addresses. Fonts are checked as declared, by pixel size,
 * weight and family list, and as resolved by the font database, where a missing family must still
 * give a usable face.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

using namespace DesignSystem;

class DesignSystemTest : public QObject
{
    Q_OBJECT

private slots:
    void colourTokensAreOpaqueSrgbWithTheirComponents_data();
    void colourTokensAreOpaqueSrgbWithTheirComponents();
    void lookalikeTokensShareComponents();
    void fontTokensHaveTheirSizeWeightAndDesign_data();
    void fontTokensHaveTheirSizeWeightAndDesign();
    void fontsFallBackToInstalledFaces();
    void tokensAreBuiltOnce();
    void gradientsRunCornerToCorner();
    void shadowPresets_data();
    void shadowPresets();
    void spacingAndCornerRadii();
};

using ColorToken = const QColor &(*)();
// Registers the function-pointer type with Qt's meta-type system so it can serve as a QTest data
// column.
Q_DECLARE_METATYPE(ColorToken)

void DesignSystemTest::colourTokensAreOpaqueSrgbWithTheirComponents_data()
{
    QTest::addColumn<ColorToken>("token");
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    // Expected channels as fractions of 1; each row is named after its token, so a failure shows
    // which token broke.
    const struct
    {
        const char *name;
        ColorToken token;
        double red, green, blue;
    } rows[] = {
        {"primary", Colors::primary, 0, 0.8, 1},
        {"primaryDark", Colors::primaryDark, 0, 0.6, 0.8},
        {"accent", Colors::accent, 0.4, 0.9, 1},
        {"background", Colors::background, 0.05, 0.05, 0.08},
        {"surface", Colors::surface, 0.08, 0.08, 0.12},
        {"surfaceElevated", Colors::surfaceElevated, 0.12, 0.12, 0.18},
        {"surfaceHighest", Colors::surfaceHighest, 0.15, 0.15, 0.22},
        {"textPrimary", Colors::textPrimary, 1, 1, 1},
        {"textSecondary", Colors::textSecondary, 0.7, 0.7, 0.8},
        {"textTertiary", Colors::textTertiary, 0.5, 0.5, 0.6},
        {"success", Colors::success, 0, 0.8, 0.4},
        {"warning", Colors::warning, 1, 0.6, 0},
        {"error", Colors::error, 1, 0.3, 0.3},
        {"info", Colors::info, 0.2, 0.6, 1},
        {"bullish", Colors::bullish, 0, 0.8, 0.4},
        {"bearish", Colors::bearish, 1, 0.3, 0.3},
        {"neutral", Colors::neutral, 0.6, 0.6, 0.7},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.token << row.red << row.green << row.blue;
}

void DesignSystemTest::colourTokensAreOpaqueSrgbWithTheirComponents()
{
    QFETCH(ColorToken, token);
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    // Taken by reference because the token returns one; the checks below read the channels in
    // floating point.
    const QColor &color = token();
    QCOMPARE(color.spec(), QColor::Rgb);
    // QColor keeps 16 bits a channel.
    const double tolerance = 1.0 / 65535.0;
    // Each failure message prints the actual channel value.
    QVERIFY2(qAbs(color.redF() - red) <= tolerance, qPrintable(QString::number(color.redF())));
    QVERIFY2(qAbs(color.greenF() - green) <= tolerance, qPrintable(QString::number(color.greenF())));
    QVERIFY2(qAbs(color.blueF() - blue) <= tolerance, qPrintable(QString::number(color.blueF())));
    QCOMPARE(color.alpha(), 255);
}

void DesignSystemTest::lookalikeTokensShareComponents()
{
    // Tokens given the same colour must compare equal, not merely look alike.
    QCOMPARE(Colors::bullish(), Colors::success());
    QCOMPARE(Colors::bearish(), Colors::error());
    QCOMPARE(Colors::textPrimary(), QColor(Qt::white));
    // withOpacity keeps the RGB channels and sets only alpha; 0.3 gives qRound(76.5) = 77.
    const QColor faded = Colors::withOpacity(Colors::primary(), 0.3);
    QCOMPARE(faded.rgb(), Colors::primary().rgb());
    QCOMPARE(faded.alpha(), qRound(0.3 * 255));
}

void DesignSystemTest::fontTokensHaveTheirSizeWeightAndDesign_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("family");
    const QString text = QStringLiteral("Inter");
    const QString mono = QStringLiteral("JetBrains Mono");
    // Text styles expect Inter as the first family and the mono styles JetBrains Mono, each with
    // its own pixel size and weight.
    QTest::newRow("largeTitle") << Typography::largeTitle() << 34 << int(QFont::Bold) << text;
    QTest::newRow("title1") << Typography::title1() << 28 << int(QFont::Bold) << text;
    QTest::newRow("title2") << Typography::title2() << 22 << int(QFont::DemiBold) << text;
    QTest::newRow("title3") << Typography::title3() << 20 << int(QFont::DemiBold) << text;
    QTest::newRow("body") << Typography::body() << 17 << int(QFont::Normal) << text;
    QTest::newRow("bodyEmphasized") << Typography::bodyEmphasized() << 17 << int(QFont::DemiBold) << text;
    QTest::newRow("callout") << Typography::callout() << 16 << int(QFont::Normal) << text;
    QTest::newRow("subheadline") << Typography::subheadline() << 15 << int(QFont::Medium) << text;
    QTest::newRow("footnote") << Typography::footnote() << 13 << int(QFont::Normal) << text;
    QTest::newRow("caption") << Typography::caption() << 12 << int(QFont::Medium) << text;
    QTest::newRow("caption2") << Typography::caption2() << 11 << int(QFont::Medium) << text;
    QTest::newRow("mono") << Typography::mono() << 16 << int(QFont::Medium) << mono;
    QTest::newRow("monoLarge") << Typography::monoLarge() << 20 << int(QFont::DemiBold) << mono;
    QTest::newRow("monoSmall") << Typography::monoSmall() << 14 << int(QFont::Medium) << mono;
    // systemFont and withWeight build fonts from their arguments; withWeight must keep title2's
    // 22-pixel size and change only the weight.
    QTest::newRow("system caption2") << SystemTextStyles::caption2() << 11 << int(QFont::Normal) << text;
    QTest::newRow("system font, bold") << systemFont(48, QFont::Bold) << 48 << int(QFont::Bold) << text;
    QTest::newRow("weight replaced") << withWeight(Typography::title2(), QFont::Bold) << 22 << int(QFont::Bold)
                                     << text;
}

void DesignSystemTest::fontTokensHaveTheirSizeWeightAndDesign()
{
    QFETCH(QFont, font);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(QString, family);
    // Points are drawn as logical pixels.
    QCOMPARE(font.pixelSize(), pixelSize);
    // weight() is cast to int to match the int column.
    QCOMPARE(int(font.weight()), weight);
    // value(0) yields an empty string on an empty family list, so a missing list fails the
    // comparison instead of reading out of range.
    QCOMPARE(font.families().value(0), family);
    // Chinese text falls back to the CJK face rather than to whatever the system picks.
    QCOMPARE(font.families().value(1), QStringLiteral("Noto Sans CJK SC"));
}

void DesignSystemTest::fontsFallBackToInstalledFaces()
{
    // The packaged faces resolve when installed; a missing one must still give a usable font.
    QFont missing = Typography::body();
    // The made-up family cannot be found, so QFontInfo reports the face the system substitutes;
    // that face must have a non-empty family and keep body's 17-pixel size.
    missing.setFamilies({QStringLiteral("No Such Family 5d1e")});
    const QFontInfo info(missing);
    QVERIFY(!info.family().isEmpty());
    QCOMPARE(info.pixelSize(), 17);
    // These checks run only where the face is installed, so the test also passes on machines
    // without the packaged fonts.
    if (QFontDatabase::hasFamily(QStringLiteral("Inter")))
        QCOMPARE(QFontInfo(Typography::body()).family(), QStringLiteral("Inter"));
    if (QFontDatabase::hasFamily(QStringLiteral("JetBrains Mono")))
        QCOMPARE(QFontInfo(Typography::mono()).family(), QStringLiteral("JetBrains Mono"));
}

void DesignSystemTest::tokensAreBuiltOnce()
{
    // Equal addresses show that each call returns the same stored object rather than building a
    // new one.
    QCOMPARE(&Colors::primary(), &Colors::primary());
    QCOMPARE(&Shadows::glow(), &Shadows::glow());
}

void DesignSystemTest::gradientsRunCornerToCorner()
{
    const QRectF area(10, 20, 200, 100);
    // The linear gradients run from the top-left to the bottom-right corner of the area and have
    // exactly two stops.
    const QLinearGradient primary = Colors::primaryGradient(area);
    QCOMPARE(primary.start(), area.topLeft());
    QCOMPARE(primary.finalStop(), area.bottomRight());
    QCOMPARE(primary.stops().size(), 2);
    QCOMPARE(primary.stops().first(), QGradientStop(0.0, Colors::primary()));
    QCOMPARE(primary.stops().last(), QGradientStop(1.0, Colors::primaryDark()));

    const QLinearGradient card = Colors::cardGradient(area);
    QCOMPARE(card.stops().first(), QGradientStop(0.0, Colors::surface()));
    QCOMPARE(card.stops().last(), QGradientStop(1.0, Colors::surfaceElevated()));

    const QRadialGradient glow = Colors::glowGradient(area);
    QCOMPARE(glow.center(), area.center());
    // For this 200 × 100 area the expected radius is 100, half its width.
    QCOMPARE(glow.radius(), 100.0);
    // The glow fades from primary at 30 % opacity at the first stop to fully transparent at the
    // last.
    QCOMPARE(glow.stops().first().second, Colors::withOpacity(Colors::primary(), 0.3));
    QCOMPARE(glow.stops().last().second.alpha(), 0);
}

using ShadowToken = const ShadowConfig &(*)();
Q_DECLARE_METATYPE(ShadowToken)

void DesignSystemTest::shadowPresets_data()
{
    QTest::addColumn<ShadowToken>("preset");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("y");
    // The ShadowToken cast picks the function-pointer type for the stream; x is expected to be 0
    // for every preset.
    QTest::newRow("subtle") << ShadowToken(Shadows::subtle) << Colors::withOpacity(Qt::black, 0.1) << 2.0 << 1.0;
    QTest::newRow("medium") << ShadowToken(Shadows::medium) << Colors::withOpacity(Qt::black, 0.15) << 8.0 << 4.0;
    QTest::newRow("strong") << ShadowToken(Shadows::strong) << Colors::withOpacity(Qt::black, 0.3) << 16.0 << 8.0;
    QTest::newRow("glow") << ShadowToken(Shadows::glow) << Colors::withOpacity(Colors::primary(), 0.3) << 10.0
                          << 0.0;
}

void DesignSystemTest::shadowPresets()
{
    QFETCH(ShadowToken, preset);
    QFETCH(QColor, color);
    QFETCH(double, radius);
    QFETCH(double, y);
    // Read through the reference the preset returns, so the stored object itself is compared.
    const ShadowConfig &config = preset();
    QCOMPARE(config.color, color);
    QCOMPARE(config.radius, radius);
    QCOMPARE(config.x, 0.0);
    QCOMPARE(config.y, y);
}

void DesignSystemTest::spacingAndCornerRadii()
{
    // Spacing and radius constants are compared pairwise, in order, against the expected scale.
    const double spacing[] = {Spacing::xs, Spacing::sm, Spacing::md, Spacing::lg, Spacing::xl, Spacing::xxl};
    const double expectedSpacing[] = {4, 8, 16, 24, 32, 48};
    for (size_t i = 0; i < std::size(spacing); ++i)
        QCOMPARE(spacing[i], expectedSpacing[i]);
    const double radii[] = {CornerRadius::sm, CornerRadius::md, CornerRadius::lg, CornerRadius::xl};
    const double expectedRadii[] = {8, 12, 16, 20};
    for (size_t i = 0; i < std::size(radii); ++i)
        QCOMPARE(radii[i], expectedRadii[i]);
}

VANTOREL_TEST(DesignSystemTest)
#include "DesignSystemTest.moc"
