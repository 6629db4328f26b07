/*
 * Draws an integer that steps from the number on display to its value, driven by an Animation
 * whose value is elapsed ticks. animateCounter builds a CounterSteps between the two and runs over
 * its tick count. Each step turns whole ticks into a number through display, which re-lays the
 * text, repaints and signals. Show events start a count and hide events finish it.
 */
#include "AnimatedCounterView.h"

#include "Animation.h"
#include "DesignSystem.h"

#include <QFontMetricsF>
#include <QHideEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

namespace {

QString numberText(int64_t number)
{
    return QString::number(number);
}

} // namespace

// m_displayValue starts at 0, so the text is laid out for "0" until the first count.
AnimatedCounterView::AnimatedCounterView(int64_t value, const QFont &font, const QColor &color, QWidget *parent)
    : QWidget(parent), m_value(value), m_font(withWeight(font, QFont::Bold)), m_color(color),
      m_ticks(new Animation(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_text.setTextFormat(Qt::PlainText);
    m_text.setText(numberText(m_displayValue));
    m_text.prepare(QTransform(), m_font);
}

QFont AnimatedCounterView::defaultFont()
{
    return Typography::title2();
}

QColor AnimatedCounterView::defaultColor()
{
    return Colors::textPrimary();
}

bool AnimatedCounterView::isCounting() const
{
    return m_ticks->isActive();
}

void AnimatedCounterView::setValue(int64_t value)
{
    if (value == m_value)
        return;
    m_value = value;
    // Before the first appearance the value only waits to be counted to.
    if (m_appeared)
        animateCounter();
}

void AnimatedCounterView::animateCounter()
{
    m_count = CounterSteps{m_displayValue, m_value};
    // sizeHint reads both ends of m_count, so the layout is asked to resize before the numbers
    // change.
    updateGeometry();
    const int64_t ticks = m_count.ticks();
    // Ticks are spread evenly at kTicksPerSecond; zero ticks give zero milliseconds, which
    // Animation settles at once with a single step.
    const int durationMs = int(std::lround(double(ticks) * 1000.0 / CounterSteps::kTicksPerSecond));
    // The run counts ticks; the number moves only when a whole tick has passed.
    m_ticks->start(0, double(ticks), durationMs, QEasingCurve(QEasingCurve::Linear), [this](double elapsedTicks) {
        display(m_count.valueAfter(int64_t(std::floor(elapsedTicks))));
    });
}

void AnimatedCounterView::display(int64_t number)
{
    // Ticks that land on the same number cause no relayout, repaint or signal.
    if (number == m_displayValue)
        return;
    m_displayValue = number;
    m_text.setText(numberText(number));
    m_text.prepare(QTransform(), m_font);
    update();
    emit displayValueChanged(number);
}

void AnimatedCounterView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as a restored window, starts no new count; the Animation resumes a
    // paused one itself.
    if (event->spontaneous())
        return;
    m_appeared = true;
    animateCounter();
}

void AnimatedCounterView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Nothing counts off screen: the count ends on its value.
    if (!event->spontaneous() && isCounting()) {
        m_ticks->stopHere();
        display(m_count.target);
    }
}

QSize AnimatedCounterView::sizeHint() const
{
    // As wide as the wider end of the count, so the number never runs out of room mid-count.
    const QFontMetricsF metrics(m_font);
    const double width = std::max({metrics.horizontalAdvance(numberText(m_count.start)),
                                   metrics.horizontalAdvance(numberText(m_count.target)),
                                   metrics.horizontalAdvance(numberText(m_displayValue))});
    return QSizeF(std::ceil(width), std::ceil(metrics.height())).toSize();
}

void AnimatedCounterView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color);
    const QSizeF text = m_text.size();
    // The text is centred in whatever size the layout gives.
    painter.drawStaticText(QPointF((width() - text.width()) / 2.0, (height() - text.height()) / 2.0), m_text);
}
