/*
 * Draws a progress ring through an overflow effect so the stroke can reach past the square frame.
 * setProgress records the target and runs m_sweep from the fraction now shown towards it over 0.5
 * s, storing each step in m_shownProgress and repainting. paintRing copies two cached images. The
 * track is rebuilt only when the pixel ratio changes; the arc is rebuilt when the ratio or the
 * shown fraction changes. Both images cover drawnArea, so they are placed at its top-left corner,
 * which lies at negative coordinates.
 */
#include "ProgressRingView.h"

#include "Animation.h"
#include "DesignSystem.h"
#include "Motion.h"
#include "OverflowEffect.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace DesignSystem;
using ProgressGeometry::Ring;

ProgressRingView::ProgressRingView(double progress, const QColor &color, double lineWidth, double size,
                                   QWidget *parent)
    : QWidget(parent), m_progress(progress), m_shownProgress(progress), m_color(color),
      m_geometry{size, lineWidth}, m_sweep(new Animation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const double reach = m_geometry.overflow();
    // The effect's callback replaces the widget's own painting, so the ring is drawn only from
    // paintRing.
    setGraphicsEffect(new OverflowEffect(QMarginsF(reach, reach, reach, reach),
                                         [this](QPainter &painter) { paintRing(painter); }));
}

QColor ProgressRingView::defaultColor()
{
    return Colors::primary();
}

QSize ProgressRingView::sizeHint() const
{
    const int side = int(std::ceil(m_geometry.size));
    return {side, side};
}

void ProgressRingView::setProgress(double progress)
{
    // Equal targets are ignored; a new target in mid-sweep starts from m_shownProgress, so the
    // arc's end never jumps.
    if (progress == m_progress)
        return;
    m_progress = progress;
    m_sweep->start(m_shownProgress, progress, Motion::milliseconds(0.5), Motion::easeInOut(), [this](double shown) {
        m_shownProgress = shown;
        update();
    });
}

QImage ProgressRingView::blankLayer(qreal devicePixelRatio) const
{
    // Example: size 60, line width 6 gives drawnArea (-3, -3, 66, 66), so at ratio 2 the image is
    // 132 x 132 pixels.
    QImage layer(m_geometry.drawnArea().size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(devicePixelRatio);
    // Starts fully transparent so only the strokes cover what lies behind.
    layer.fill(Colors::clear());
    return layer;
}

const QImage &ProgressRingView::track(qreal devicePixelRatio)
{
    // Colour and geometry are fixed from construction, so the pixel ratio is the only thing that
    // can make the track stale.
    if (!m_track.isNull() && m_track.devicePixelRatio() == devicePixelRatio)
        return m_track;
    m_track = blankLayer(devicePixelRatio);
    QPainter painter(&m_track);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves drawnArea's top-left corner, such as (-3, -3), to the image's origin.
    painter.translate(-m_geometry.drawnArea().topLeft());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Colors::withOpacity(m_color, 0.2), m_geometry.lineWidth));
    painter.drawEllipse(m_geometry.circle());
    return m_track;
}

const QImage &ProgressRingView::arc(qreal devicePixelRatio)
{
    // During a sweep each step brings a new fraction and so a new arc; once the sweep ends,
    // repaints reuse the image.
    if (!m_arc.isNull() && m_arc.devicePixelRatio() == devicePixelRatio && m_arcProgress == m_shownProgress)
        return m_arc;
    m_arc = blankLayer(devicePixelRatio);
    m_arcProgress = m_shownProgress;
    const double span = Ring::spanDegrees(m_shownProgress);
    // A fraction of 0 or less gives a zero span and leaves the arc layer blank.
    if (span == 0)
        return m_arc;
    const QRectF circle = m_geometry.circle();
    QPainter painter(&m_arc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-m_geometry.drawnArea().topLeft());
    // Full colour at the fade's start, running clockwise to 80 %; a conical gradient runs the
    // other way round, so its stops are reversed.
    QConicalGradient fade(circle.center(), Ring::kFadeStartDegrees);
    fade.setColorAt(0.0, Colors::withOpacity(m_color, 0.8));
    fade.setColorAt(1.0, m_color);
    QPainterPath path;
    // Moves to the arc's start without drawing a line from the origin to it.
    path.arcMoveTo(circle, Ring::kStartDegrees);
    path.arcTo(circle, Ring::kStartDegrees, span);
    painter.setPen(QPen(QBrush(fade), m_geometry.lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    return m_arc;
}

void ProgressRingView::paintRing(QPainter &painter)
{
    const qreal ratio = devicePixelRatioF();
    // Negative, for example (-3, -3), so each layer's image lines up with the frame.
    const QPoint origin = m_geometry.drawnArea().topLeft();
    painter.drawImage(origin, track(ratio));
    painter.drawImage(origin, arc(ratio));
}
