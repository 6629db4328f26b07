/*
 * Builds each rounded-frame widget by kind, shows it in a window without margins, and captures it
 * over a magenta backdrop with CornerShape::drawn. CornerShape::expected draws a reference shape
 * of the given radius, fill and optional 1-point outline at the same size. Only square regions at
 * the corners are compared, within 2 levels. The data rows pair each kind with its size, radius,
 * fill and outline, while the welcome button takes its own size hint and its gradient from the
 * button rect.
 */
#include "kit/DesignSystem.h"
#include "kit/GradientScanButton.h"
#include "support/CornerShape.h"
#include "support/QtTestRun.h"
#include "kit/ResultCardFrame.h"
#include "kit/ResultRowFrame.h"
#include "kit/ScanProgressView.h"
#include "kit/analysis/SurfaceCard.h"
#include "kit/charts/ChartColors.h"
#include "kit/charts/ChartStack.h"
#include "kit/charts/TimeSeriesChart.h"

#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace DesignSystem;

namespace {

// One value per widget kind that make builds; Q_DECLARE_METATYPE below lets it be a test data
// column.
enum class Frame {
    surfaceCard,
    chartBackground,
    technicalChartFrame,
    resultCard,
    resultRow,
    scanProgressPanel,
    welcomeScanButton
};

// Both axes are hidden so only the background or frame is drawn near the corners.
ChartSpec bareChart()
{
    ChartSpec spec;
    spec.timeAxis.visible = false;
    spec.valueAxis.visible = false;
    return spec;
}

std::unique_ptr<QWidget> make(Frame frame)
{
    switch (frame) {
    case Frame::surfaceCard:
        return std::make_unique<SurfaceCard>(Spacing::lg, Spacing::md);
    case Frame::chartBackground: {
        ChartSpec spec = bareChart();
        spec.background = Colors::surface();
        spec.cornerRadius = CornerRadius::sm;
        return std::make_unique<TimeSeriesChart>(spec);
    }
    case Frame::technicalChartFrame: {
        auto stack = std::make_unique<ChartStack>(0);
        // Black fill, radius 8, and a 1-point gray outline at 0.3, the same values as the
        // "technical chart frame" row.
        stack->setFrame(ChartColors::black(), 8, ChartStroke::solid(Colors::withOpacity(ChartColors::gray(), 0.3), 1));
        stack->addChart(new TimeSeriesChart(bareChart()), 120);
        return stack;
    }
    case Frame::resultCard:
        return std::unique_ptr<QWidget>(new ResultCardFrame(
            QStringLiteral("当日涨幅榜"), QStringLiteral("当日涨幅前6的合约"), "chart.line.uptrend.xyaxis"));
    case Frame::resultRow:
        return std::make_unique<ResultRowFrame>();
    case Frame::scanProgressPanel:
        return std::make_unique<ScanProgressView>(0, 0, false);
    case Frame::welcomeScanButton: {
        // The market overview's: no hover room and no shadow, so the button fills the widget.
        GradientScanButton::Look look = GradientScanButton::Look::welcome();
        look.continuousCorners = true;
        look.hoverScale = 1;
        look.shadow.reset();
        return std::unique_ptr<QWidget>(new GradientScanButton(QStringLiteral("立即扫描"), "magnifyingglass", look));
    }
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Frame)

// The rounded frames that are drawn with continuous corners: the curve eases out of each edge
// instead of meeting it as a circular arc.
class RoundedFramesTest : public QObject
{
    Q_OBJECT

private slots:
    void cornersAreContinuous_data();
    void cornersAreContinuous();
};

void RoundedFramesTest::cornersAreContinuous_data()
{
    QTest::addColumn<Frame>("frame");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QBrush>("fill");
    QTest::addColumn<QColor>("outline"); // fully transparent: none

    // A fully transparent colour, which makes the test pass no outline pen.
    const QColor none = Colors::clear();
    QTest::newRow("analysis section") << Frame::surfaceCard << QSize(300, 120) << CornerRadius::lg
                                      << QBrush(Colors::surface()) << none;
    QTest::newRow("chart background") << Frame::chartBackground << QSize(300, 120) << CornerRadius::sm
                                      << QBrush(Colors::surface()) << none;
    QTest::newRow("technical chart frame") << Frame::technicalChartFrame << QSize(300, 120) << 8.0
                                           << QBrush(ChartColors::black())
                                           << Colors::withOpacity(ChartColors::gray(), 0.3);
    QTest::newRow("result card") << Frame::resultCard << QSize(400, 200) << CornerRadius::lg
                                 << QBrush(Colors::surface()) << Colors::withOpacity(Colors::primary(), 0.1);
    QTest::newRow("result row") << Frame::resultRow << QSize(300, 60) << CornerRadius::md
                                << QBrush(Colors::surfaceElevated()) << none;
    QTest::newRow("scan progress panel") << Frame::scanProgressPanel << QSize(300, 90) << CornerRadius::md
                                         << QBrush(Colors::surfaceElevated()) << none;
    // Its own size; the primary gradient over the button.
    QTest::newRow("welcome scan button") << Frame::welcomeScanButton << QSize() << CornerRadius::lg << QBrush()
                                         << none;
}

void RoundedFramesTest::cornersAreContinuous()
{
    QFETCH(Frame, frame);
    QFETCH(QSize, size);
    QFETCH(double, radius);
    QFETCH(QBrush, fill);
    QFETCH(QColor, outline);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    std::unique_ptr<QWidget> owned = make(frame);
    // The layout reparents the widget to the window, which then deletes it; releasing keeps
    // unique_ptr from deleting it a second time.
    QWidget *widget = owned.release();
    widget->setFixedSize(size.isValid() ? size : widget->sizeHint());
    layout->addWidget(widget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QRectF shape(widget->rect());
    // The button is drawn inside its widget, so its rect, not the widget's, is the shape, and the
    // gradient is laid over that rect.
    if (auto *button = qobject_cast<GradientScanButton *>(widget)) {
        shape = button->buttonRect();
        fill = Colors::primaryGradient(shape);
    }
    // Magenta contrasts with every fill, so any pixel the frame leaves unpainted at a corner shows
    // up.
    const QColor behind(Qt::magenta);
    const QImage drawn = CornerShape::drawn(*widget, behind);
    const QImage expected =
        CornerShape::expected(widget->size(), shape, radius, fill, behind,
                              outline.alpha() > 0 ? std::optional<QPen>(QPen(outline, 1)) : std::nullopt);
    // Out to where the continuous curve leaves the edges, about 1.53 radii from the corner.
    const int side = int(std::ceil(1.6 * radius));
    QVERIFY2(CornerShape::cornerDifference(drawn, expected, side) <= 2,
             qPrintable(QStringLiteral("differs by %1").arg(CornerShape::cornerDifference(drawn, expected, side))));
}

VANTOREL_TEST(RoundedFramesTest)
#include "RoundedFramesTest.moc"
