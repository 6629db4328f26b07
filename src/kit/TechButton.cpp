#include "TechButton.h"

#include "DesignSystem.h"
#include "SymbolImage.h"
#include "Motion.h"
#include "TechShadowEffect.h"
#include "TechStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

TechButton::TechButton(const QString &text, const QFont &textFont, QWidget *parent)
    : QAbstractButton(parent), m_textFont(textFont), m_glow(TechStyle::glowEffect(this)),
      m_scaleAnimation(new QVariantAnimation(this))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_scaleAnimation->setDuration(Motion::milliseconds(0.2));
    m_scaleAnimation->setEasingCurve(Motion::easeInOut());
    connect(m_scaleAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &scale) { m_glow->setScale(scale.toDouble()); });
}

void TechButton::setHoverScale(double scale)
{
    m_hoverScale = scale;
    if (m_hovered)
        scaleTo(scale);
}

double TechButton::currentScale() const
{
    return m_glow->scale();
}

void TechButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    scaleTo(m_hoverScale);
}

void TechButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    scaleTo(1.0);
}

void TechButton::scaleTo(double scale)
{
    m_scaleAnimation->stop();
    if (scale == m_glow->scale())
        return;
    m_scaleAnimation->setStartValue(m_glow->scale());
    m_scaleAnimation->setEndValue(scale);
    m_scaleAnimation->start();
}

void TechButton::setSymbol(SymbolName name, double pointSize, QFont::Weight weight)
{
    m_symbol = name;
    m_symbolPointSize = pointSize;
    m_symbolWeight = weight;
    updateGeometry();
    update();
}

void TechButton::setSpacing(double spacing)
{
    m_spacing = spacing;
    updateGeometry();
    update();
}

void TechButton::setPadding(const QMarginsF &padding)
{
    m_padding = padding;
    updateGeometry();
    update();
}

void TechButton::setTextFont(const QFont &font)
{
    m_textFont = font;
    updateGeometry();
    update();
}

QSize TechButton::sizeHint() const
{
    const QFontMetricsF metrics(m_textFont);
    double width = metrics.horizontalAdvance(text());
    double height = metrics.height();
    if (m_symbol) {
        const double side = SymbolName::boxSize(m_symbolPointSize);
        width += side + (text().isEmpty() ? 0 : m_spacing);
        height = std::max(height, side);
    }
    width += m_padding.left() + m_padding.right();
    height += m_padding.top() + m_padding.bottom();
    return QSizeF(width, height).toSize();
}

void TechButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    TechStyle::paintButtonFill(painter, rect());
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignSystem::Colors::withOpacity(Qt::black, 0.15));
        painter.drawRoundedRect(rect(), DesignSystem::CornerRadius::md, DesignSystem::CornerRadius::md);
    }

    const QColor content = isEnabled() ? QColor(Qt::white) : DesignSystem::Colors::withOpacity(Qt::white, 0.5);
    const QFontMetricsF metrics(m_textFont);
    const double textWidth = metrics.horizontalAdvance(text());
    const double side = m_symbol ? SymbolName::boxSize(m_symbolPointSize) : 0.0;
    const double gap = m_symbol && !text().isEmpty() ? m_spacing : 0.0;
    const QRectF inner = QRectF(rect()).marginsRemoved(m_padding);
    double x = inner.center().x() - (side + gap + textWidth) / 2.0;
    if (m_symbol) {
        SymbolImage::paint(painter, QRectF(x, inner.center().y() - side / 2.0, side, side), *m_symbol,
                           m_symbolPointSize, m_symbolWeight, content);
        x += side + gap;
    }
    painter.setFont(m_textFont);
    painter.setPen(content);
    painter.drawText(QRectF(x, inner.top(), textWidth + 1, inner.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
