#include "kit/FadeEffect.h"
#include "support/QtTestRun.h"

#include <QBackingStore>
#include <QPainter>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QtTest>

// A dimmed widget with a loading ring turning over it, as the funding-rate table lies under its
// refreshing card. Each frame of the ring repaints the window under the ring; the dimmed widget
// must then draw only that part of itself, exactly as it looks when drawn whole.

namespace {

// A pattern that changes along both axes, so a part drawn at the wrong place shows, and a
// record of the area its paints covered.
class Pattern : public QWidget
{
public:
    using QWidget::QWidget;

    int paints = 0;
    QRect painted;

    void forget()
    {
        paints = 0;
        painted = QRect();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        painted |= event->rect();
        QPainter painter(this);
        for (int y = 0; y < height(); y += 5) {
            for (int x = 0; x < width(); x += 5)
                painter.fillRect(x, y, 5, 5, QColor::fromHsv((x * 7 + y * 13) % 360, 200, 230));
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawEllipse(QRectF(rect()).adjusted(8.5, 8.5, -8.5, -8.5));
    }
};

// A ring drawn with antialiasing and nothing else: what lies under it shows through.
class Ring : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 90, 220, 200), 3));
        painter.drawEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
    }
};

// The window: a dimmed panel of two patterns, one above the other, and the ring over the
// upper one.
struct DimmedWindow
{
    QWidget window;
    QWidget *panel = new QWidget(&window);
    Pattern *upper = new Pattern(panel);
    Pattern *lower = new Pattern(panel);
    Ring *ring = new Ring(&window);

    DimmedWindow()
    {
        window.resize(360, 260);
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(QColor(245, 245, 250)));
        panel->setGeometry(21, 17, 317, 220);
        upper->setGeometry(0, 0, 317, 110);
        lower->setGeometry(0, 110, 317, 110);
        ring->setGeometry(143, 33, 44, 44);
        panel->setGraphicsEffect(new FadeEffect(0.5, panel));
    }

    // What the window's buffer holds, in device pixels.
    QImage shown() const
    {
        QPaintDevice *buffer = window.backingStore()->paintDevice();
        if (!buffer || buffer->devType() != QInternal::Image)
            return {};
        return static_cast<const QImage *>(buffer)->convertToFormat(QImage::Format_ARGB32);
    }
};

} // namespace

class FadeEffectTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void repaintUnderARingDrawsOnlyThatPartAsTheWholeShowsIt();
    void aPictureOfTheWindowShowsTheWholeWidgetDimmed();
};

void FadeEffectTest::init()
{
    // Every Qt warning fails the test, but the offscreen platform's note about size hints.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints)")));
}

void FadeEffectTest::repaintUnderARingDrawsOnlyThatPartAsTheWholeShowsIt()
{
    DimmedWindow shown;
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // The run at double scale must really draw at two device pixels a point.
    QCOMPARE(shown.window.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    shown.window.repaint();
    const QImage whole = shown.shown();
    QVERIFY(!whole.isNull());

    for (int frame = 0; frame < 3; ++frame) {
        shown.upper->forget();
        shown.lower->forget();
        shown.ring->repaint();
        QCOMPARE(shown.shown(), whole);
        // Only what lies under the ring was drawn again, and it was drawn.
        QVERIFY(shown.upper->paints > 0);
        const QRect underRing(shown.upper->mapFrom(&shown.window, shown.ring->geometry().topLeft()), shown.ring->size());
        QVERIFY2(underRing.contains(shown.upper->painted),
                 qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                                .arg(shown.upper->painted.x())
                                .arg(shown.upper->painted.y())
                                .arg(shown.upper->painted.width())
                                .arg(shown.upper->painted.height())));
        QCOMPARE(shown.lower->paints, 0);
    }

    // The dimming is there: a point of the panel away from the ring is half its own colour
    // over the window's.
    QImage undimmed(shown.lower->size() * shown.window.devicePixelRatio(), QImage::Format_ARGB32);
    undimmed.setDevicePixelRatio(shown.window.devicePixelRatio());
    undimmed.fill(Qt::transparent);
    shown.lower->render(&undimmed, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPoint inLower(2, 2);
    const QColor own = undimmed.pixelColor(inLower * shown.window.devicePixelRatio());
    const QColor back(245, 245, 250);
    const QColor seen = whole.pixelColor(shown.lower->mapTo(&shown.window, inLower) * shown.window.devicePixelRatio());
    QVERIFY2(std::abs(seen.red() - (own.red() + back.red()) / 2) <= 2 && std::abs(seen.green() - (own.green() + back.green()) / 2) <= 2
                 && std::abs(seen.blue() - (own.blue() + back.blue()) / 2) <= 2,
             qPrintable(QStringLiteral("seen %1 for %2 over %3").arg(seen.name(), own.name(), back.name())));
}

void FadeEffectTest::aPictureOfTheWindowShowsTheWholeWidgetDimmed()
{
    // Not a repaint of the window: the widget is drawn whole, as the window shows it.
    DimmedWindow shown;
    shown.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    shown.window.repaint();
    const QImage whole = shown.shown();
    QVERIFY(!whole.isNull());
    shown.upper->forget();
    shown.lower->forget();
    QCOMPARE(shown.window.grab().toImage().convertToFormat(QImage::Format_ARGB32), whole);
    QVERIFY(shown.upper->paints > 0);
    QVERIFY(shown.lower->paints > 0);
    QCOMPARE(shown.lower->painted, shown.lower->rect());
}

VANTOREL_TEST(FadeEffectTest)

#include "FadeEffectTest.moc"
