/*
 * Checks that a PreparedText paints exactly the pixels QPainter::drawText() paints for the same
 * text, font, rectangle and alignment, and that it keeps the text and font it was built with. Each
 * data row is painted both ways onto images filled with the same colour, and the two images are
 * compared whole. The rows use fractional positions and rectangles shorter or narrower than the
 * line, so clipping and sub-pixel rounding must match too.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/PreparedText.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace DesignSystem;

// A prepared line against QPainter::drawText() of the same text in the same rectangle: the
// pixels must be the same.
class PreparedTextTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsExactlyAsDrawText_data();
    void drawsExactlyAsDrawText();
    void keepsItsTextAndFont();
};

void PreparedTextTest::drawsExactlyAsDrawText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<int>("alignment");
    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const QFont title = withWeight(Typography::subheadline(), QFont::Medium);
    // Chinese glyphs come from a fallback face that makes the line taller than the font's
    // own height, so the rectangles below are shorter than the line and drawText() clips.
    for (double fraction : {0.0, 0.3, 0.5, 0.78, 0.85, 0.95}) {
        // Six rows shift only the top edge by a fraction of a pixel, for example from 10.0 to
        // 10.78, so every rounding of a clipped line's vertical position is compared.
        QTest::addRow("centred, top at +%g", fraction)
            << QStringLiteral("扫描市场数据") << title << QRectF(3.3, 10 + fraction, 250, 18.2) << centred;
    }
    QTest::newRow("left, whole pixels") << QStringLiteral("请检查网络连接") << Typography::caption2()
                                        << QRectF(20, 12, 140, 16) << left;
    // The 30-wide rectangle is narrower than the text, so horizontal clipping must match as well
    // as vertical clipping.
    QTest::newRow("left, narrower than the text")
        << QStringLiteral("实时数据可用") << withWeight(Typography::footnote(), QFont::Medium)
        << QRectF(20, 12, 30, 19) << left;
    // Latin text at a fractional x and y, top-aligned, in a rectangle 30 tall. This row covers
    // alignment other than vertical centring.
    QTest::newRow("latin, at the top") << QStringLiteral("API 12:34") << systemFont(11) << QRectF(5.5, 7.25, 80, 30)
                                       << int(Qt::AlignLeft | Qt::AlignTop);
}

void PreparedTextTest::drawsExactlyAsDrawText()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(QRectF, rect);
    QFETCH(int, alignment);
    // Each call returns a fresh image, so both paints start from the same background. A third call
    // gives the untouched reference for the check that something was drawn.
    const auto blank = [] {
        QImage image(300, 60, QImage::Format_RGB32);
        image.fill(Colors::surfaceElevated());
        return image;
    };
    QImage drawn = blank();
    {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Colors::textPrimary());
        painter.drawText(rect, alignment, text);
    }
    // The second painter is never given a font, so the result must come from the font stored in
    // the PreparedText.
    const PreparedText prepared(text, font);
    QImage fromPrepared = blank();
    {
        QPainter painter(&fromPrepared);
        painter.setPen(Colors::textPrimary());
        prepared.draw(painter, rect, Qt::Alignment(alignment));
    }
    // Without this check, a case where both paths drew nothing would pass the comparison below.
    QVERIFY(drawn != blank());
    QCOMPARE(fromPrepared, drawn);
}

void PreparedTextTest::keepsItsTextAndFont()
{
    const PreparedText empty;
    QVERIFY(empty.text().isEmpty());
    // A default-constructed PreparedText reports a null size, not a zero-width size at some line
    // height.
    QCOMPARE(empty.size(), QSizeF());
    const QFont font = Typography::caption();
    const PreparedText prepared(QStringLiteral("已连接"), font);
    QCOMPARE(prepared.text(), QStringLiteral("已连接"));
    QCOMPARE(prepared.font(), font);
    // The height may exceed the metrics height, because fallback glyphs can make the line taller,
    // but it may never be less.
    QVERIFY(prepared.size().width() > 0 && prepared.size().height() >= QFontMetricsF(font).height());
}

VANTOREL_TEST(PreparedTextTest)
#include "PreparedTextTest.moc"
