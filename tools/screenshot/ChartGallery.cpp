/*
 * Builds one page of chart cards in a two-column grid and grabs it to a PNG. The cards hold the
 * six factor charts, StochRSI, MACD, and two empty states: a factor chart with no rows and a MACD
 * with too few prices. A single running cell counter places every card, at row cell / 2 and column
 * cell % 2. The page is shown and the event queue is drained once before the grab, so layout and
 * painting have happened. The written path goes to stdout and a failure message to stderr.
 */
#include "ChartGallery.h"

#include "ChartSamples.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"
#include "kit/charts/TimeSeriesChart.h"

#include <QApplication>
#include <QGridLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdio>

using namespace DesignSystem;

namespace {

constexpr int kPageWidth = 1200;
// Only the TimeSeriesChart cards get this height; the MACD widgets keep whatever size their own
// code gives them.
constexpr int kChartHeight = 120;
constexpr int kFactorRows = 200;
constexpr int kIndicatorRows = 500;
// Too few prices for a MACD: every series comes out empty.
constexpr int kTooFewRows = 10;

// A card of the page: a caption over the chart.
QWidget *card(const QString &caption, QWidget *chart)
{
    // Without autoFillBackground the palette's Window colour is not painted, and the card would
    // not stand apart from the page background.
    auto *frame = new QWidget;
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Colors::surfaceElevated());
    frame->setPalette(palette);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(int(Spacing::lg), int(Spacing::md), int(Spacing::lg), int(Spacing::lg));
    layout->setSpacing(int(Spacing::sm));
    layout->addWidget(new TextLabel(caption, Typography::caption(), Colors::textSecondary()));
    layout->addWidget(chart);
    // When the neighbouring card in the same grid row is taller, the stretch keeps this card's
    // caption and chart at its top.
    layout->addStretch();
    return frame;
}

QWidget *fixedChart(const ChartSpec &spec)
{
    auto *chart = new TimeSeriesChart(spec);
    chart->setFixedHeight(kChartHeight);
    return chart;
}

} // namespace

bool writeChartGallery(const QString &path)
{
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Colors::background());
    page.setPalette(palette);
    auto *grid = new QGridLayout(&page);
    grid->setContentsMargins(int(Spacing::xl), int(Spacing::xl), int(Spacing::xl), int(Spacing::xl));
    grid->setSpacing(int(Spacing::lg));

    // names[i] pairs with factors[i] by position only, so this list must follow the order in which
    // factorCharts appends its charts.
    const QList<ChartSpec> factors = ChartSamples::factorCharts(kFactorRows);
    const QStringList names = {QStringLiteral("成交量"), QStringLiteral("持仓量"), QStringLiteral("波动率"),
                               QStringLiteral("资金费率"), QStringLiteral("大户账户数多空比"),
                               QStringLiteral("大户持仓量多空比")};
    // Worked layout: the six factor cards take cells 0–5 (rows 0–2), StochRSI cell 6 (row 3,
    // column 0), MACD cell 7 (row 3, column 1), the empty volatility card cell 8 (row 4, column
    // 0), and the short MACD cell 9 (row 4, column 1).
    int cell = 0;
    for (qsizetype i = 0; i < factors.size(); ++i, ++cell)
        grid->addWidget(card(names[i], fixedChart(factors[i])), cell / 2, cell % 2);

    grid->addWidget(card(QStringLiteral("StochRSI"), fixedChart(ChartSamples::standardIndicatorChart(kIndicatorRows))),
                    cell / 2, cell % 2);
    ++cell;
    grid->addWidget(card(QStringLiteral("MACD"), ChartSamples::macdChart(ChartSamples::macdCharts(kIndicatorRows))),
                    cell / 2, cell % 2);
    ++cell;

    // factorCharts(0) builds all six charts over no rows; index 2 is the volatility chart, the
    // third name in factorCharts's list.
    ChartSpec emptyFactor = ChartSamples::factorCharts(0)[2];
    grid->addWidget(card(QStringLiteral("波动率 (no rows)"), fixedChart(emptyFactor)), cell / 2, cell % 2);
    ++cell;
    grid->addWidget(card(QStringLiteral("MACD (too few rows)"),
                         ChartSamples::macdChart(ChartSamples::macdCharts(kTooFewRows))),
                    cell / 2, cell % 2);

    // The width is fixed first so that adjustSize takes the height the grid needs at exactly 1200
    // pixels.
    page.setFixedWidth(kPageWidth);
    page.adjustSize();
    page.show();
    // Processing events once lets show() finish polishing and laying out the page before grab
    // paints it.
    QApplication::processEvents();
    const bool written = page.grab().save(path);
    if (written)
        std::printf("%s\n", qPrintable(path));
    else
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return written;
}
