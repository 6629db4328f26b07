#include "ModernConnectionStatusView.h"

#include "kit/DesignSystem.h"
#include "kit/Motion.h"
#include "kit/RepeatingAnimation.h"
#include "kit/SymbolButton.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QtMath>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>

using namespace DesignSystem;

namespace {

// Paints through a function of its owner, so the card keeps all state in one place.
class PaintedBox : public QWidget
{
public:
    using Painter = std::function<void(QPainter &, const QRectF &)>;
    explicit PaintedBox(Painter painter) : m_painter(std::move(painter)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_painter(painter, rect());
    }

private:
    Painter m_painter;
};

// The framed status row: indicator, texts, a flexible gap and the button, 16 apart and 16 in
// from the frame, all centred vertically. It places its parts itself, so the indicator's many
// size changes a second move only the texts beside it and never re-lay the window.
class StatusRow : public QWidget
{
public:
    explicit StatusRow(PaintedBox::Painter background) : m_background(std::move(background)) {}

    void setParts(QWidget *indicator, QWidget *texts, QWidget *button)
    {
        m_indicator = indicator;
        m_texts = texts;
        m_button = button;
        for (QWidget *part : {indicator, texts, button})
            part->setParent(this);
        place();
    }

    void setIndicatorSide(int side)
    {
        if (side == m_side)
            return;
        m_side = side;
        place();
    }

    QSize sizeHint() const override
    {
        const int gap = int(Spacing::md);
        const QSize texts = m_texts ? m_texts->sizeHint() : QSize();
        const QSize button = m_button ? m_button->sizeHint() : QSize();
        const int content = std::max({kLargestHalo, texts.height(), button.height()});
        return {gap + kLargestHalo + gap + texts.width() + gap + button.width() + gap, gap + content + gap};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_background(painter, rect());
    }

private:
    static constexpr int kLargestHalo = 24;

    void place()
    {
        if (!m_indicator)
            return;
        const int gap = int(Spacing::md);
        const int middle = height() / 2;
        m_indicator->setGeometry(gap, middle - m_side / 2, m_side, m_side);
        const QSize button = m_button->sizeHint();
        const int buttonLeft = width() - gap - button.width();
        m_button->setGeometry(buttonLeft, middle - button.height() / 2, button.width(), button.height());
        const int textsLeft = gap + m_side + gap;
        const int textsHeight = m_texts->sizeHint().height();
        m_texts->setGeometry(textsLeft, middle - textsHeight / 2, std::max(0, buttonLeft - textsLeft),
                             textsHeight);
    }

    PaintedBox::Painter m_background;
    QWidget *m_indicator = nullptr;
    QWidget *m_texts = nullptr;
    QWidget *m_button = nullptr;
    int m_side = 20;
};

} // namespace

QColor ModernConnectionStatusView::statusColor(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::connected:
        return Colors::success();
    case ConnectionStatus::disconnected:
        return Colors::error();
    case ConnectionStatus::checking:
        break;
    }
    return Colors::warning();
}

QString ModernConnectionStatusView::statusText(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::connected:
        return QStringLiteral("已连接");
    case ConnectionStatus::disconnected:
        return QStringLiteral("未连接");
    case ConnectionStatus::checking:
        break;
    }
    return QStringLiteral("检查中...");
}

QString ModernConnectionStatusView::statusDescription(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::connected:
        return QStringLiteral("实时数据可用");
    case ConnectionStatus::disconnected:
        return QStringLiteral("请检查网络连接");
    case ConnectionStatus::checking:
        break;
    }
    return QStringLiteral("验证连接中");
}

ModernConnectionStatusView::ModernConnectionStatusView(ConnectionMonitor *connectionMonitor, QWidget *parent)
    : QWidget(parent), m_monitor(connectionMonitor), m_status(connectionMonitor->status()),
      m_currentColor(statusColor(m_status)), m_fromColor(m_currentColor),
      m_arcOpacity(m_status == ConnectionStatus::checking ? 1.0 : 0.0),
      m_transition(new QVariantAnimation(this)),
      m_halo(new RepeatingAnimation(this, 20.0, 24.0, Motion::milliseconds(1.0), Motion::easeInOut(), true)),
      m_arcTurn(new RepeatingAnimation(this, 0.0, 360.0, Motion::milliseconds(1.0), QEasingCurve(QEasingCurve::Linear),
                                       false))
{
    setObjectName(QStringLiteral("connectionCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::sm));

    auto *header = new QHBoxLayout;
    header->setSpacing(int(Spacing::sm));
    header->addWidget(new SymbolImage("wifi", 14, QFont::Medium, Colors::textSecondary()), 0, Qt::AlignVCenter);
    header->addWidget(new TextLabel(QStringLiteral("API 连接"), Typography::caption(), Colors::textSecondary()), 0,
                      Qt::AlignVCenter);
    header->addStretch(1);
    column->addLayout(header);

    auto *statusRow = new StatusRow([this](QPainter &painter, const QRectF &rect) {
        painter.setPen(QPen(Colors::withOpacity(m_currentColor, 0.3), 1.0));
        painter.setBrush(Colors::surfaceElevated());
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius::md, CornerRadius::md);
    });
    m_statusBox = statusRow;
    m_statusBox->setObjectName(QStringLiteral("connectionStatusBox"));
    column->addWidget(m_statusBox);

    // Halo, dot and, while checking, the arc; as large as the halo, so the texts beside it
    // move as it breathes.
    m_indicator = new PaintedBox([this](QPainter &painter, const QRectF &rect) {
        const QPointF centre = rect.center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::withOpacity(m_currentColor, 0.2));
        painter.drawEllipse(centre, m_haloDiameter / 2, m_haloDiameter / 2);
        painter.setBrush(m_currentColor);
        painter.drawEllipse(centre, 6.0, 6.0);
        if (m_arcOpacity > 0) {
            painter.save();
            painter.setOpacity(m_arcOpacity);
            painter.translate(centre);
            painter.rotate(m_arcAngle);
            painter.setPen(QPen(m_currentColor, 2.0));
            painter.setBrush(Qt::NoBrush);
            // A circle's outline from 3 o'clock, 80 % of the way round clockwise.
            painter.drawArc(QRectF(-8, -8, 16, 16), 0, -int(0.8 * 360 * 16));
            painter.restore();
        }
    });
    m_indicator->setObjectName(QStringLiteral("connectionIndicator"));

    auto *texts = new QWidget;
    auto *lines = new QVBoxLayout(texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    m_text = new TextLabel(QString(), withWeight(Typography::footnote(), QFont::Medium), Colors::textPrimary());
    m_text->setObjectName(QStringLiteral("connectionStatusText"));
    m_description = new TextLabel(QString(), Typography::caption2(), Colors::textTertiary());
    m_description->setObjectName(QStringLiteral("connectionStatusDescription"));
    lines->addWidget(m_text);
    lines->addWidget(m_description);

    m_refreshButton = new SymbolButton("arrow.clockwise", 12, QFont::Medium, Colors::textSecondary());
    m_refreshButton->setObjectName(QStringLiteral("connectionRefreshButton"));
    statusRow->setParts(m_indicator, texts, m_refreshButton);
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] {
        if (m_monitor)
            m_monitor->manualCheck();
    });

    m_transition->setDuration(Motion::milliseconds(0.3));
    m_transition->setEasingCurve(Motion::easeInOut());
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    connect(m_transition, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &progress) { applyTransition(progress.toDouble()); });
    connect(m_halo, &RepeatingAnimation::valueChanged, this, [this](double diameter) {
        m_haloDiameter = diameter;
        static_cast<StatusRow *>(m_statusBox)->setIndicatorSide(qCeil(diameter));
        m_indicator->update();
    });
    connect(m_arcTurn, &RepeatingAnimation::valueChanged, this, [this](double angle) {
        m_arcAngle = angle;
        if (m_arcOpacity > 0)
            m_indicator->update();
    });

    connect(connectionMonitor, &ConnectionMonitor::changed, this, &ModernConnectionStatusView::follow);
    m_text->setText(statusText(m_status));
    m_description->setText(statusDescription(m_status));
    m_refreshButton->setEnabled(m_status != ConnectionStatus::checking);
}

QString ModernConnectionStatusView::shownText() const
{
    return m_text->text();
}

QString ModernConnectionStatusView::shownDescription() const
{
    return m_description->text();
}

bool ModernConnectionStatusView::isRefreshEnabled() const
{
    return m_refreshButton->isEnabled();
}

void ModernConnectionStatusView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pulseAnimation)
        return;
    m_pulseAnimation = true;
    m_halo->start();
    m_arcTurn->start();
}

void ModernConnectionStatusView::follow()
{
    if (!m_monitor)
        return;
    // Every assignment is announced, also of an unchanged state; only a change moves the card.
    const ConnectionStatus status = m_monitor->status();
    if (status == m_status)
        return;
    m_status = status;
    m_text->setText(statusText(status));
    m_description->setText(statusDescription(status));
    m_refreshButton->setEnabled(status != ConnectionStatus::checking);

    m_transition->stop();
    m_fromColor = m_currentColor;
    m_fromArcOpacity = m_arcOpacity;
    if (isVisible()) {
        m_transition->start();
    } else {
        applyTransition(1.0);
    }
}

void ModernConnectionStatusView::applyTransition(double progress)
{
    m_currentColor = Colors::mix(m_fromColor, statusColor(m_status), progress);
    const double targetArc = m_status == ConnectionStatus::checking ? 1.0 : 0.0;
    m_arcOpacity = m_fromArcOpacity + (targetArc - m_fromArcOpacity) * progress;
    m_statusBox->update();
    m_indicator->update();
}
