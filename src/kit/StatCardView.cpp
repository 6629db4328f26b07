#include "StatCardView.h"

#include "DesignSystem.h"
#include "Motion.h"
#include "RepeatingAnimation.h"
#include "SymbolImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

namespace {

constexpr double kIconPointSize = 20;
constexpr double kContentWidth = StatCardView::kWidth - 2 * Spacing::lg;
// The least room kept between the column and the card's top and bottom edges when the card
// grows.
constexpr double kEdgeRoom = Spacing::xs;

} // namespace

StatCardView::StatCardView(const QString &title, const QString &value, const QString &subtitle, SymbolName icon,
                           const QColor &color, bool isAnimated, QWidget *parent)
    : TechCard(parent), m_title(title), m_value(value), m_subtitle(subtitle), m_icon(icon), m_color(color),
      m_isAnimated(isAnimated),
      m_pulse(new RepeatingAnimation(this, 1.0, 1.1, Motion::milliseconds(1), Motion::easeInOut(), true))
{
    connect(m_pulse, &RepeatingAnimation::valueChanged, this, [this] { update(); });
    layOutTexts();
}

void StatCardView::setValue(const QString &value)
{
    m_value = value;
    layOutTexts();
}

void StatCardView::setSubtitle(const QString &subtitle)
{
    m_subtitle = subtitle;
    layOutTexts();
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

void StatCardView::layOutTexts()
{
    // Each line keeps its font's own ascent: a line of Chinese, drawn in a fallback face with
    // a taller ascent, then sits on the same baseline as a line of digits.
    const auto block = [](const QString &text, const QFont &font) {
        TextBlock block{std::make_shared<QTextLayout>(text, font)};
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        block.layout->setTextOption(option);
        const QFontMetricsF metrics(font);
        block.layout->beginLayout();
        for (QTextLine line = block.layout->createLine(); line.isValid(); line = block.layout->createLine()) {
            line.setLineWidth(kContentWidth);
            line.setPosition(QPointF(0, block.height + metrics.ascent() - line.ascent()));
            block.height += metrics.height();
        }
        block.layout->endLayout();
        return block;
    };
    m_valueText = block(m_value, withWeight(Typography::title2(), QFont::Bold));
    m_titleText = block(m_title, Typography::callout());
    m_subtitleText = block(m_subtitle, Typography::caption());

    const double columnHeight = SymbolName::boxSize(kIconPointSize) + Spacing::sm + m_valueText.height + Spacing::sm
                                + m_titleText.height + Spacing::sm + m_subtitleText.height;
    update();
    if (columnHeight == m_columnHeight)
        return;
    m_columnHeight = columnHeight;
    fitHeight();
    emit columnHeightChanged();
}

void StatCardView::setRowColumnHeight(double height)
{
    m_rowColumnHeight = height;
    fitHeight();
    update();
}

void StatCardView::fitHeight()
{
    const double column = std::max(m_columnHeight, m_rowColumnHeight);
    m_height = std::max(kBaseHeight, int(std::ceil(column + 2 * kEdgeRoom)));
    setFixedSize(kWidth, m_height);
}

void StatCardView::alignRow(const QList<StatCardView *> &cards)
{
    double tallest = 0;
    for (const StatCardView *card : cards)
        tallest = std::max(tallest, card->columnHeight());
    for (StatCardView *card : cards)
        card->setRowColumnHeight(tallest);
}

StatCardView::Layout StatCardView::layout() const
{
    // The column is centred in the card as if it were as tall as the row's tallest, so every
    // card of the row starts its column at the same height.
    const double column = std::max(m_columnHeight, m_rowColumnHeight);
    const double x = Spacing::lg;
    double y = (m_height - column) / 2.0;
    const double iconSide = SymbolName::boxSize(kIconPointSize);
    Layout layout;
    layout.icon = QRectF(x, y, iconSide, iconSide);
    y += iconSide + Spacing::sm;
    layout.value = QRectF(x, y, kContentWidth, m_valueText.height);
    layout.valueBaseline = y + QFontMetricsF(m_valueText.layout->font()).ascent();
    if (m_valueText.layout->lineCount() > 0) {
        const QTextLine first = m_valueText.layout->lineAt(0);
        layout.valueBaseline = y + first.y() + first.ascent();
    }
    y += m_valueText.height + Spacing::sm;
    layout.title = QRectF(x, y, kContentWidth, m_titleText.height);
    y += m_titleText.height + Spacing::sm;
    layout.subtitle = QRectF(x, y, kContentWidth, m_subtitleText.height);
    return layout;
}

void StatCardView::paintEvent(QPaintEvent *event)
{
    TechCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const Layout parts = layout();
    SymbolImage::paint(painter, parts.icon, m_icon, kIconPointSize, QFont::Medium, m_color, iconScale());
    painter.setPen(Colors::textPrimary());
    m_valueText.layout->draw(&painter, parts.value.topLeft());
    painter.setPen(Colors::textSecondary());
    m_titleText.layout->draw(&painter, parts.title.topLeft());
    painter.setPen(Colors::textTertiary());
    m_subtitleText.layout->draw(&painter, parts.subtitle.topLeft());
}
