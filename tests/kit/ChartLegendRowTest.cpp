/*
 * Checks ChartLegendRow's sizing and painting. Adding trailing text widens the size hint without
 * changing its height, and the row uses the caption2 font and is at least one line of it tall. A
 * rendered 400-pixel row has its first swatch 8 points in from the left, ink from the trailing
 * text just before the right margin, and the last 8 points blank.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/charts/ChartColors.h"
#include "kit/charts/ChartLegendRow.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace DesignSystem;

class ChartLegendRowTest : public QObject
{
    Q_OBJECT

private slots:
    void swatchesLeadAndValueTrails();
};

void ChartLegendRowTest::swatchesLeadAndValueTrails()
{
    const QList<ChartLegendItem> items = {{ChartColors::orange(), QSizeF(12, 2), QStringLiteral("MACD")},
                                          {ChartColors::blue(), QSizeF(12, 2), QStringLiteral("Signal")},
                                          {ChartColors::green(), QSizeF(8, 8), QStringLiteral("Histogram")}};
    ChartLegendRow legend(items);
    const QSize bare = legend.sizeHint();
    legend.setTrailingText(QStringLiteral("MACD: 12.5000"));
    QCOMPARE(legend.items(), items);
    QCOMPARE(legend.font(), SystemTextStyles::caption2());
    QCOMPARE(legend.sizeHint().height(), bare.height());
    QVERIFY(legend.sizeHint().width() > bare.width());
    QVERIFY(bare.height() >= QFontMetricsF(SystemTextStyles::caption2()).height());

    legend.resize(400, legend.sizeHint().height());
    QImage image(legend.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        legend.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // The first swatch 8 points in from the leading edge, centred in the row; the trailing
    // text ends 8 points before the trailing edge.
    const int middle = legend.height() / 2;
    // The first swatch is 12 wide and starts at 8, so x = 14 is its middle, and at half height the
    // 2-high line covers the pixel.
    QCOMPARE(image.pixel(8 + 6, middle), ChartColors::orange().rgba());
    // x = 4 lies in the blank leading margin.
    QCOMPARE(image.pixel(4, middle), QColor(Qt::black).rgba());
    bool inked = false;
    // Some ink in the 32 pixels before the 8-pixel margin shows the trailing text runs up to that
    // margin.
    for (int x = 400 - 40; x < 400 - 8; ++x)
        inked = inked || image.pixel(x, middle) != QColor(Qt::black).rgba();
    QVERIFY(inked);
    for (int x = 400 - 8; x < 400; ++x)
        QCOMPARE(image.pixel(x, middle), QColor(Qt::black).rgba());
}

VANTOREL_TEST(ChartLegendRowTest)
#include "ChartLegendRowTest.moc"
