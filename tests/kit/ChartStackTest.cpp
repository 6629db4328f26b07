/*
 * Checks that a ChartStack places its charts at the heights given to addChart, with the
 * constructor's gap between them, whatever height its parent forces on it. It also checks that a
 * frame set with setFrame is painted only behind the charts. Each test builds a page with a
 * vertical layout holding the stack and two TimeSeriesChart widgets, then shows the page and waits
 * for it to be exposed. Only then does it measure geometry or render the stack into an image.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/charts/ChartColors.h"
#include "kit/charts/ChartStack.h"
#include "kit/charts/TimeSeriesChart.h"

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

using namespace DesignSystem;

namespace {
// Fixed heights of the upper and lower chart; the expected size hint and every expected geometry
// below are sums of these and the gap.
constexpr int kLinesHeight = 120;
constexpr int kHistogramHeight = 80;
} // namespace

class ChartStackTest : public QObject
{
    Q_OBJECT

private slots:
    void chartsKeepTheirHeightsAndGap_data();
    void chartsKeepTheirHeightsAndGap();
    void frameLiesUnderTheChartsOnly();
};

void ChartStackTest::chartsKeepTheirHeightsAndGap_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("stackHeight");

    // A stackHeight of 0 skips setFixedHeight; 400 and 150 are taller and shorter than the
    // 206-pixel hint (120 + 6 + 80), yet the charts must keep 120 and 80 in every row.
    QTest::newRow("no gap, its own height") << 0 << 0;
    QTest::newRow("a gap, made taller") << 6 << 400;
    QTest::newRow("a gap, made shorter") << 6 << 150;
}

void ChartStackTest::chartsKeepTheirHeightsAndGap()
{
    QFETCH(int, gap);
    QFETCH(int, stackHeight);

    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *stack = new ChartStack(gap);
    auto *lines = new TimeSeriesChart(ChartSpec());
    auto *histogram = new TimeSeriesChart(ChartSpec());
    stack->addChart(lines, kLinesHeight);
    stack->addChart(histogram, kHistogramHeight);
    layout->addWidget(stack);
    QCOMPARE(stack->sizeHint().height(), kLinesHeight + gap + kHistogramHeight);

    page.resize(500, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    if (stackHeight > 0) {
        // A parent that forces its own height on the stack.
        stack->setFixedHeight(stackHeight);
        QTRY_COMPARE(stack->height(), stackHeight);
    }
    // QTRY_COMPARE retries because the layout settles after show and setFixedHeight; once the
    // first chart is placed, the second can be compared at once.
    QTRY_COMPARE(lines->geometry(), QRect(0, 0, stack->width(), kLinesHeight));
    QCOMPARE(histogram->geometry(), QRect(0, kLinesHeight + gap, stack->width(), kHistogramHeight));
    QCOMPARE(stack->spacing(), gap);
}

void ChartStackTest::frameLiesUnderTheChartsOnly()
{
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *stack = new ChartStack(0);
    stack->setFrame(ChartColors::black(), 8, ChartStroke::solid(Colors::withOpacity(ChartColors::gray(), 0.3), 1));
    ChartSpec hidden;
    hidden.timeAxis.visible = false;
    hidden.valueAxis.visible = false;
    stack->addChart(new TimeSeriesChart(hidden), kLinesHeight);
    stack->addChart(new TimeSeriesChart(hidden), kHistogramHeight);
    layout->addWidget(stack);
    // The page is exactly as tall as the two charts, so fixing the stack at 300 leaves 100 pixels
    // below them where no frame may appear.
    page.resize(300, kLinesHeight + kHistogramHeight);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    stack->setFixedHeight(300);
    QTRY_COMPARE(stack->height(), 300);

    QImage image(stack->size(), QImage::Format_ARGB32_Premultiplied);
    // Magenta marks every pixel the render leaves untouched, so the corner and below-chart checks
    // can tell painted pixels from unpainted ones.
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        stack->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Black inside, through the transparent charts (away from their empty-state texts);
    // rounded corners; nothing below the charts.
    QCOMPARE(image.pixel(20, 60), ChartColors::black().rgba());
    QCOMPARE(image.pixel(20, kLinesHeight + 40), ChartColors::black().rgba());
    QCOMPARE(image.pixel(0, 0), QColor(Qt::magenta).rgba());
    // y = 220 lies 20 pixels below the last chart but still inside the 300-pixel stack.
    QCOMPARE(image.pixel(150, kLinesHeight + kHistogramHeight + 20), QColor(Qt::magenta).rgba());
    // The outline along the edge is lighter than the fill.
    QVERIFY(qGray(image.pixel(150, 0)) > qGray(ChartColors::black().rgba()));
}

VANTOREL_TEST(ChartStackTest)
#include "ChartStackTest.moc"
