/*
 * Draws the compact connection indicator: a dot in the monitor's state colour, a turning arc while
 * the state is checking, and the text "API", plus a hover bubble with the state's description.
 * Each changed() from the monitor refreshes the bubble's text, fades the dot toward the new
 * colour, starts or stops the spinner and re-measures the widget. The animation callbacks write
 * the spinner angle and the shown dot colour, and paintEvent only reads them. A left-button
 * release inside the view asks the monitor for a manual check.
 */
#include "ConnectionStatusView.h"

#include "kit/Animation.h"
#include "kit/DesignSystem.h"
#include "kit/Motion.h"
#include "kit/PreparedText.h"
#include "kit/RepeatingAnimation.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace DesignSystem;

// The checking state, and any value outside the three named ones, falls through to orange.
QColor connectionStatusColor(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::connected:
        return SystemColors::green();
    case ConnectionStatus::disconnected:
        return SystemColors::red();
    case ConnectionStatus::checking:
        break;
    }
    return SystemColors::orange();
}

namespace {

// The dot's diameter, which is also the size of the slot the spinner takes beside it.
constexpr double kDot = 8;
constexpr double kSpacing = Spacing::xs;

QFont apiFont()
{
    return systemFont(11);
}

// The hover help: the description on the control background, corners rounded to 4.
class TooltipBubble : public QLabel
{
public:
    // The zero-offset shadow with blur 4 rings the bubble evenly instead of casting it to one
    // side.
    explicit TooltipBubble(QWidget *parent) : QLabel(parent)
    {
        setFont(systemFont(12));
        setContentsMargins(int(Spacing::sm), int(Spacing::xs), int(Spacing::sm), int(Spacing::xs));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, Colors::textPrimary());
        setPalette(palette);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(4);
        shadow->setOffset(0, 0);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // This painter is scoped so that it ends before QLabel::paintEvent opens its own
            // painter on the same widget, leaving the rounded fill under the text.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(SystemColors::controlBackground());
            painter.drawRoundedRect(rect(), 4, 4);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

// m_fromDotColor reads m_shownDotColor, which works because m_shownDotColor is declared before it
// and is initialised first.
ConnectionStatusView::ConnectionStatusView(ConnectionMonitor *connectionMonitor, QWidget *parent)
    : QWidget(parent), m_monitor(connectionMonitor), m_shownDotColor(dotColor()), m_fromDotColor(m_shownDotColor),
      m_dotTransition(new Animation(this)),
      m_spinner(new RepeatingAnimation(this, 0.0, 360.0, 1000, QEasingCurve(QEasingCurve::Linear), false)),
      m_apiText(QStringLiteral("API"), apiFont())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(connectionMonitor, &ConnectionMonitor::changed, this, [this] {
        if (m_tooltip)
            m_tooltip->setText(tooltipText());
        followStatus();
        followSpinner();
        // sizeHint grows by kDot + kSpacing while checking, so the layout must ask again.
        updateGeometry();
        update();
    });
    connect(m_spinner, &RepeatingAnimation::valueChanged, this, [this](double angle) {
        // Only the spinner's slot is repainted on each tick, not the whole view.
        m_spinnerAngle = angle;
        update(spinnerRect());
    });
    // Starts the spinner at once when the monitor is already checking.
    followSpinner();
}

ConnectionStatusView::~ConnectionStatusView()
{
    // The bubble's parent is the window, not this view, so it would outlive the view without this
    // delete.
    delete m_tooltip;
}

QString ConnectionStatusView::tooltipText() const
{
    // A null monitor, including one the QPointer cleared on destruction, gives an empty text.
    return m_monitor ? connectionStatusDescription(m_monitor->status()) : QString();
}

QColor ConnectionStatusView::dotColor() const
{
    // Without a monitor the colour is invalid.
    return m_monitor ? connectionStatusColor(m_monitor->status()) : QColor();
}

bool ConnectionStatusView::isSpinnerShown() const
{
    return m_monitor && m_monitor->status() == ConnectionStatus::checking;
}

bool ConnectionStatusView::isSpinnerTurning() const
{
    return m_spinner->isRunning();
}

void ConnectionStatusView::followSpinner()
{
    // The spinner turns only while it is there (and, as every repeating animation, only
    // while the view is on screen).
    if (isSpinnerShown())
        m_spinner->start();
    else
        m_spinner->stop();
}

QRect ConnectionStatusView::spinnerRect() const
{
    // The arc's radius 3.5 plus half its 1.5 pen reaches 4.25, past the 8-point frame, so the rect
    // grows by a pixel on each side to repaint the overhang.
    return QRectF(kDot + kSpacing, height() / 2.0 - kDot / 2, kDot, kDot).toAlignedRect().adjusted(-1, -1, 1, 1);
}

void ConnectionStatusView::followStatus()
{
    // Every assignment is announced, also of an unchanged state; only a new colour fades.
    if (dotColor() == m_shownDotColor && !m_dotTransition->isActive())
        return;
    m_fromDotColor = m_shownDotColor;
    // Off screen the new colour stands at once.
    m_dotTransition->start(0.0, 1.0, Motion::milliseconds(0.3), Motion::easeInOut(), [this](double amount) {
        // At 1 the colour snaps to the exact target instead of a mixed result; dotColor() is read
        // each frame, so the fade follows the current state.
        m_shownDotColor = amount >= 1.0 ? dotColor() : Colors::mix(m_fromDotColor, dotColor(), amount);
        update();
    });
}

QSize ConnectionStatusView::sizeHint() const
{
    const QFontMetricsF metrics(apiFont());
    // With the spinner shown, the width is 8 + xs + the text width + 8 + xs; the height is the
    // larger of 8 and the font's line height.
    double width = kDot + kSpacing + metrics.horizontalAdvance(QStringLiteral("API"));
    if (isSpinnerShown())
        width += kDot + kSpacing;
    return QSizeF(width, std::max(kDot, metrics.height())).toSize();
}

void ConnectionStatusView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    double x = 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_shownDotColor);
    painter.drawEllipse(QRectF(x, middle - kDot / 2, kDot, kDot));
    x += kDot + kSpacing;
    if (isSpinnerShown()) {
        // The indeterminate indicator at half size in an 8-point frame.
        painter.save();
        painter.translate(x + kDot / 2, middle);
        painter.rotate(m_spinnerAngle);
        painter.setPen(QPen(SystemColors::secondaryLabel(), 1.5, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, so 270 * 16 is three quarters of a circle from 3
        // o'clock.
        painter.drawArc(QRectF(-3.5, -3.5, 7, 7), 0, 270 * 16);
        painter.restore();
        x += kDot + kSpacing;
    }
    painter.setPen(SystemColors::secondaryLabel());
    // The text takes whatever width is left after the dot and the spinner.
    m_apiText.draw(painter, QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter);
}

void ConnectionStatusView::mouseReleaseEvent(QMouseEvent *event)
{
    // The position check ignores a press that was dragged out of the view before release.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_monitor)
        m_monitor->manualCheck();
}

void ConnectionStatusView::enterEvent(QEnterEvent *)
{
    setShowTooltip(true);
}

void ConnectionStatusView::leaveEvent(QEvent *)
{
    setShowTooltip(false);
}

void ConnectionStatusView::setShowTooltip(bool show)
{
    m_showTooltip = show;
    if (!show) {
        if (m_tooltip)
            m_tooltip->hide();
        return;
    }
    // The help floats over whatever lies above the row, so it lives in the window.
    if (!m_tooltip)
        m_tooltip = new TooltipBubble(window());
    m_tooltip->setText(tooltipText());
    // Placed again on each show, since the view may have moved in the window.
    placeTooltip();
    m_tooltip->show();
    m_tooltip->raise();
}

void ConnectionStatusView::placeTooltip()
{
    // Sized to the new text first, so the centring below uses its real width and height.
    m_tooltip->adjustSize();
    const QPoint centre = mapTo(window(), rect().center());
    // Centres the bubble horizontally on the view, with its middle 30 pixels above the view's
    // middle.
    m_tooltip->move(centre.x() - m_tooltip->width() / 2, centre.y() - m_tooltip->height() / 2 - 30);
}
