/*
 * Maps the QSlider's integer positions 0 to lastPosition() onto values. With a positive step, each
 * position is one step above the minimum; otherwise 1000 even positions span the range. setValue
 * clamps the value, moves the thumb without emitting, and refreshes the badge. A drag goes through
 * valueAt, updates the value and badge, and emits valueChanged. The row and its badge each paint a
 * rounded background; the row's paint draws nothing else.
 */
#include "SettingsSliderView.h"

#include "kit/ContinuousCorners.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <QSignalBlocker>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
            // The painter lives in its own scope so it ends before the base class paints the text
            // with its own painter.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Colors::withOpacity(m_color, 0.1));
            painter.drawPath(continuousRoundedRect(QRectF(rect()), CornerRadius::sm));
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
    : QWidget(parent), m_minimum(minimum), m_maximum(std::max(minimum, maximum)), m_step(step), m_unit(unit),
      m_badge(new ValueBadge(color)), m_slider(new QSlider(Qt::Horizontal))
{
    auto *column = new QVBoxLayout(this);
    const int padding = int(Spacing::lg);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(Spacing::md));

    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(int(Spacing::xs));
    texts->addWidget(new TextLabel(title, withWeight(Typography::callout(), QFont::Medium), Colors::textPrimary()));
    texts->addWidget(new TextLabel(subtitle, Typography::caption(), Colors::textSecondary()));
    row->addLayout(texts);
    row->addStretch(1);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    column->addLayout(row);

    // The range is set before setValue, which clamps the thumb to the slider's maximum.
    m_slider->setRange(0, lastPosition());
    QPalette palette = m_slider->palette();
    palette.setColor(QPalette::Highlight, color);
    m_slider->setPalette(palette);
    column->addWidget(m_slider);
    // Runs before the connection and with signals blocked, so construction never emits
    // valueChanged.
    setValue(value);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        // A dragged value snaps to the step grid, unlike a value passed to setValue.
        m_value = valueAt(position);
        m_badge->setText(badgeText());
        emit valueChanged(m_value);
    });
}

int SettingsSliderView::lastPosition() const
{
    const double span = m_maximum - m_minimum;
    if (m_step <= 0)
        return kContinuousPositions;
    // Whole steps from the start that stay inside the range: 0…10 in steps of 4 ends at 8.
    // The tolerance keeps a step that meets the end exactly despite rounding (0…1 by 0.1).
    return int(std::min(std::floor(span / m_step + 1e-9), double(std::numeric_limits<int>::max() / 2)));
}

double SettingsSliderView::valueAt(int position) const
{
    if (m_step <= 0)
        return m_minimum + (m_maximum - m_minimum) * position / kContinuousPositions;
    // min keeps a rounding overshoot on the last step from passing the maximum.
    return std::min(m_maximum, m_minimum + position * m_step);
}

void SettingsSliderView::setValue(double value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    // An empty continuous range gives 0 instead of dividing by zero. For example, minimum 0, step
    // 0.5 and value 1.3 give 2.6 steps, so the thumb rounds to position 3 (1.5) while the value
    // stays 1.3.
    const double steps = m_step > 0 ? (m_value - m_minimum) / m_step
                                    : (m_maximum > m_minimum ? (m_value - m_minimum) / (m_maximum - m_minimum) *
                                                                   kContinuousPositions
                                                             : 0.0);
    {
        // The thumb goes to the nearest position; the value stays as given, inside the range.
        const QSignalBlocker blocker(m_slider);
        // The clamp keeps a fraction past the last whole step on the last position.
        m_slider->setValue(int(std::llround(std::clamp(steps, 0.0, double(m_slider->maximum())))));
    }
    m_badge->setText(badgeText());
}

QString SettingsSliderView::badgeText() const
{
    // For example, value 2.5 with step 0.5 and unit "秒" reads "2.5 秒".
    return formatValue(m_value, m_step) + QLatin1Char(' ') + m_unit;
}

QString SettingsSliderView::formatValue(double value, double step)
{
    // Step 1 and above show whole numbers: 3.6 with step 1 reads "4".
    return QString::fromStdString(step < 1 ? fmt::format("{:.1f}", value) : fmt::format("{:.0f}", value));
}

void SettingsSliderView::paintEvent(QPaintEvent *)
{
    // Only the elevated rounded background; the child widgets paint themselves over it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surfaceElevated());
    painter.drawPath(continuousRoundedRect(QRectF(rect()), CornerRadius::md));
}
