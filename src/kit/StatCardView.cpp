#include "StatCardView.h"

#include "DesignSystem.h"
#include "Motion.h"
#include "RepeatingAnimation.h"
#include "SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

using namespace DesignSystem;

namespace {

constexpr double kIconPointSize = 20;

// Text laid out to `width`, wrapped onto more lines when it is longer, so a long value is
// never cut short inside the fixed card.
struct WrappedText
{
    WrappedText(const QString &text, const QFont &font, double width) : layout(text, font)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        const double lineHeight = QFontMetricsF(font).height();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += lineHeight;
        }
        layout.endLayout();
    }

    void draw(QPainter &painter, QPointF topLeft, const QColor &color)
    {
        painter.setPen(color);
        layout.draw(&painter, topLeft);
    }

    QTextLayout layout;
    double height = 0;
};

} // namespace

StatCardView::StatCardView(const QString &title, const QString &value, const QString &subtitle, SymbolName icon,
                           const QColor &color, bool isAnimated, QWidget *parent)
    : TechCard(parent), m_title(title), m_value(value), m_subtitle(subtitle), m_icon(icon), m_color(color),
      m_isAnimated(isAnimated),
      m_pulse(new RepeatingAnimation(this, 1.0, 1.1, Motion::milliseconds(1), Motion::easeInOut(), true))
{
    setFixedSize(200, 120);
    connect(m_pulse, &RepeatingAnimation::valueChanged, this, [this] { update(); });
}

void StatCardView::setValue(const QString &value)
{
    m_value = value;
    update();
}

void StatCardView::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    update();
}

void StatCardView::setIcon(SymbolName icon)
{
    m_icon = icon;
    update();
}

void StatCardView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void StatCardView::setAnimated(bool isAnimated)
{
    if (isAnimated == m_isAnimated)
        return;
    m_isAnimated = isAnimated;
    followPulse();
    update();
}

double StatCardView::iconScale() const
{
    if (!(m_animationTrigger && m_isAnimated))
        return 1.0;
    // The pulse comes only from the trigger's change; a scale change caused by isAnimated
    // alone is not animated, so the symbol then stands at 110 %.
    return m_pulse->isStarted() ? m_pulse->value() : 1.1;
}

bool StatCardView::isPulsing() const
{
    return m_pulse->isRunning();
}

void StatCardView::showEvent(QShowEvent *event)
{
    TechCard::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_isAnimated) {
        m_animationTrigger = true;
        m_pulse->start();
    }
}

void StatCardView::followPulse()
{
    // Once isAnimated has been cleared the pulse is over for good: the symbol drops to 100 %
    // and a later isAnimated, changing nothing of the trigger, brings no animation back.
    if (!m_isAnimated && m_pulse->isStarted())
        m_pulse->stop();
}

void StatCardView::paintEvent(QPaintEvent *event)
{
    TechCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const double contentWidth = width() - 2 * Spacing::lg;
    const double iconSide = SymbolName::boxSize(kIconPointSize);
    WrappedText value(m_value, withWeight(Typography::title2(), QFont::Bold), contentWidth);
    WrappedText title(m_title, Typography::callout(), contentWidth);
    WrappedText subtitle(m_subtitle, Typography::caption(), contentWidth);
    const double columnHeight = iconSide + Spacing::sm + value.height + Spacing::sm + title.height + Spacing::sm
                                + subtitle.height;
    // The column is centred in the card; a column taller than the padded area eats into the
    // padding before it spills over the card's edges.
    const double x = Spacing::lg;
    double y = (height() - columnHeight) / 2.0;
    SymbolImage::paint(painter, QRectF(x, y, iconSide, iconSide), m_icon, kIconPointSize, QFont::Medium, m_color,
                       iconScale());
    y += iconSide + Spacing::sm;
    value.draw(painter, QPointF(x, y), Colors::textPrimary());
    y += value.height + Spacing::sm;
    title.draw(painter, QPointF(x, y), Colors::textSecondary());
    y += title.height + Spacing::sm;
    subtitle.draw(painter, QPointF(x, y), Colors::textTertiary());
}
