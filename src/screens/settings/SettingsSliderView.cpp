#include "SettingsSliderView.h"

#include "core/Format.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace DesignSystem;

namespace {

// The value badge: the value and unit in the tint on a faint tinted rounded rectangle.
class ValueBadge : public TextLabel
{
public:
    ValueBadge(const QColor &color)
        : TextLabel(QString(), withWeight(Typography::mono(), QFont::DemiBold), color), m_color(color)
    {
        setContentsMargins(int(Spacing::md), int(Spacing::sm), int(Spacing::md), int(Spacing::sm));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Colors::withOpacity(m_color, 0.1));
            painter.drawRoundedRect(rect(), CornerRadius::sm, CornerRadius::sm);
        }
        TextLabel::paintEvent(event);
    }

private:
    QColor m_color;
};

} // namespace

SettingsSliderView::SettingsSliderView(const QString &title, const QString &subtitle, double value, double minimum,
                                       double maximum, double step, const QString &unit, const QColor &color,
                                       QWidget *parent)
    : QWidget(parent), m_value(value), m_minimum(minimum), m_step(step > 0 ? step : 1.0), m_unit(unit),
      m_badge(new ValueBadge(color)), m_slider(new QSlider(Qt::Horizontal))
{
    auto *column = new QVBoxLayout(this);
    const int padding = int(Spacing::lg);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Spacing::md));

    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new TextLabel(title, withWeight(Typography::callout(), QFont::Medium), Colors::textPrimary()));
    texts->addWidget(new TextLabel(subtitle, Typography::caption(), Colors::textSecondary()));
    row->addLayout(texts);
    row->addStretch(1);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    column->addLayout(row);

    // The slider moves in whole steps from the range's start.
    m_slider->setRange(0, int(std::llround((maximum - minimum) / m_step)));
    m_slider->setValue(int(std::llround((value - minimum) / m_step)));
    QPalette palette = m_slider->palette();
    palette.setColor(QPalette::Highlight, color);
    m_slider->setPalette(palette);
    column->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_value = m_minimum + position * m_step;
        m_badge->setText(badgeText());
        emit valueChanged(m_value);
    });
    m_badge->setText(badgeText());
}

void SettingsSliderView::setValue(double value)
{
    m_slider->setValue(int(std::llround((value - m_minimum) / m_step)));
}

QString SettingsSliderView::badgeText() const
{
    return formatValue(m_value, m_step) + QLatin1Char(' ') + m_unit;
}

QString SettingsSliderView::formatValue(double value, double step)
{
    return QString::fromStdString(step < 1 ? vantorel::formatC("%.1f", value) : vantorel::formatC("%.0f", value));
}

void SettingsSliderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surfaceElevated());
    painter.drawRoundedRect(rect(), CornerRadius::md, CornerRadius::md);
}
