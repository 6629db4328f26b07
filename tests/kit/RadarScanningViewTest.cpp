#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/RadarScanningView.h"
#include "support/SteppedAnimationClock.h"

#include <QPaintEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

using namespace DesignSystem;

// The radar's frames: what it repaints each time its animations move, and what is left on
// screen afterwards.
class RadarScanningViewTest : public QObject
{
    Q_OBJECT

private slots:
    void framesRepaintOnlyWhatMovesAndLeaveNoTrail();
};

namespace {

// The areas a widget repaints.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

// The largest difference of a colour channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    if (first.size() != second.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                std::abs(qBlue(p[x]) - qBlue(q[x]))});
        }
    }
    return largest;
}

} // namespace

void RadarScanningViewTest::framesRepaintOnlyWhatMovesAndLeaveNoTrail()
{
    SteppedAnimationClock clock;
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Colors::background());
    host.setPalette(palette);
    auto *layout = new QVBoxLayout(&host);
    auto *radar = new RadarScanningView;
    layout->addWidget(radar, 0, Qt::AlignCenter);
    host.resize(500, 460);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(radar->isAnimating());
    // The animations join the clock once the queued start has been delivered.
    QCoreApplication::sendPostedEvents();
    PaintRecorder recorder(radar);

    // Uneven steps, so the beam and the rings stop at many different places, some far apart
    // while the rings grow and while they shrink.
    const int steps[] = {16, 16, 33, 16, 50, 16, 250, 16, 700, 16, 333, 16, 700, 16, 16, 450, 16};
    const QPointF centre = QRectF(radar->rect()).center();
    const RadarLayers &layers = radar->layers();
    const auto ringScale = [&] { return layers.drawnScale(radar->pulseScale(), radar->devicePixelRatio()); };
    for (int milliseconds : steps) {
        const double angle = radar->rotationAngle();
        const double scale = ringScale();
        recorder.painted = QRegion();
        clock.step(milliseconds);
        QCoreApplication::sendPostedEvents();
        QVERIFY(radar->rotationAngle() != angle);
        // Where the beam and the rings were and are is repainted, and nothing beyond; the
        // rings only when they moved.
        QList<QRect> movedParts{layers.beamBounds(centre, angle), layers.beamBounds(centre, radar->rotationAngle())};
        if (ringScale() != scale)
            movedParts << layers.ringsBounds(centre, scale) << layers.ringsBounds(centre, ringScale());
        QRegion moved;
        for (const QRect &bounds : movedParts) {
            QVERIFY((QRegion(bounds) - recorder.painted).isEmpty());
            moved += bounds;
        }
        QVERIFY((recorder.painted - QRegion(moved.boundingRect())).isEmpty());
        QVERIFY(recorder.painted.boundingRect().width() < radar->width());
        // What is on screen then is what a full repaint draws (smoothing over a part of a
        // picture may round a shade differently than over all of it).
        const QImage shown = host.windowHandle()->screen()->grabWindow(host.winId()).toImage();
        QVERIFY2(largestDifference(shown, host.grab().toImage()) <= 2, qPrintable(QString::number(milliseconds)));
    }
    // Pixmaps and captions are made once, not per frame.
    QCOMPARE(radar->layers().buildCount(), 1);
    QCOMPARE(radar->captionLayoutCount(), 1);
}

VANTOREL_TEST(RadarScanningViewTest)
#include "RadarScanningViewTest.moc"
