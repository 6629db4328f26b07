#include "ModernConnectionStatusView.h"

#include "kit/Animation.h"
#include "kit/ContinuousCorners.h"
#include "kit/DesignSystem.h"
#include "kit/Motion.h"
#include "kit/PreparedText.h"
#include "kit/RepeatingAnimation.h"
#include "kit/SymbolButton.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

namespace {

constexpr int kGap = int(Spacing::md);
constexpr int kSmallestHalo = 20;
constexpr int kLargestHalo = 24;
// The halo is redrawn each time its diameter has moved by half a device pixel, its edge by a
// quarter: a smaller move shifts the faint edge by a few shades, too little to see.
constexpr double kHaloStepsPerPixel = 2.0;
// Frames a second of the halo's breathing. At its fastest it moves by about fourteen steps a
// second (at one device pixel a point), so 15 frames a second still show almost every step,
// at a quarter of the display's rate: the card is on screen all day, so its idle cost counts.
constexpr int kHaloFrameRate = 15;

QFont textFont()
{
    return withWeight(Typography::footnote(), QFont::Medium);
}

QFont descriptionFont()
{
    return Typography::caption2();
}

// The size a one-line plain-text label gives itself.
QSize lineSize(const QFont &font, const QString &text)
{
    return QFontMetrics(font).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text).size();
}

} // namespace

// The framed status row in one painted piece: the box, the indicator (halo, dot and the arc),
// the state's two lines and the re-check button, 16 apart and 16 in from the frame, all
// centred vertically. The indicator is as large as the halo, so the texts move with it. The
// box is kept as a pixmap and the lines are laid out once per state, so a frame of the halo
// or the arc repaints the indicator alone, and the texts only when the halo moves them.
class ModernConnectionStatusView::StatusRow : public QWidget
{
public:
    explicit StatusRow(SymbolButton *button) : m_button(button)
    {
        setObjectName(QStringLiteral("connectionStatusBox"));
        button->setParent(this);
    }

    // The state's two lines; the lines before them stay drawn until setTextFade() has faded
    // them out.
    void setTexts(const QString &text, const QString &description)
    {
        m_oldText = std::move(m_text);
        m_oldTextSize = m_textSize;
        m_oldDescription = std::move(m_description);
        m_oldDescriptionSize = m_descriptionSize;
        m_textFade = 0.0;
        m_text = PreparedText(text, textFont());
        m_textSize = lineSize(textFont(), text);
        m_description = PreparedText(description, descriptionFont());
        m_descriptionSize = lineSize(descriptionFont(), description);
        updateGeometry();
        update();
    }

    // How far the new lines have replaced the old ones (0 to 1).
    void setTextFade(double progress)
    {
        if (progress == m_textFade)
            return;
        m_textFade = progress;
        update(textsRect(m_side));
    }

    void setColor(const QColor &color)
    {
        if (color == m_color)
            return;
        m_color = color;
        update();
    }

    // The halo's drawn diameter, and the indicator's side that the texts beside it follow.
    void setHalo(double diameter, int side)
    {
        if (diameter == m_haloDiameter && side == m_side)
            return;
        if (side != m_side) {
            update(indicatorRect(m_side) | textsRect(m_side));
            m_side = side;
            update(indicatorRect(m_side) | textsRect(m_side));
        } else {
            update(indicatorRect(m_side));
        }
        m_haloDiameter = diameter;
    }

    void setArc(double opacity, double angle)
    {
        if (opacity == m_arcOpacity && angle == m_arcAngle)
            return;
        const bool drawn = opacity > 0 || m_arcOpacity > 0;
        m_arcOpacity = opacity;
        m_arcAngle = angle;
        if (drawn)
            update(indicatorRect(m_side));
    }

    QSize sizeHint() const override
    {
        const QSize texts = textsSize();
        const QSize button = m_button->sizeHint();
        const int content = std::max({kLargestHalo, texts.height(), button.height()});
        return {kGap + kLargestHalo + kGap + texts.width() + kGap + button.width() + kGap, kGap + content + kGap};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QSize button = m_button->sizeHint();
        m_button->setGeometry(buttonLeft(), height() / 2 - button.height() / 2, button.width(), button.height());
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (!painter.isActive())
            return;
        keepPixmapsFor(painter.device()->devicePixelRatio());
        painter.drawPixmap(0, 0, box());

        const QRect dirty = event->rect();
        const QRect indicator = indicatorRect(m_side);
        if (dirty.intersects(indicator))
            paintIndicator(painter, indicator);
        const QRect texts = textsRect(m_side);
        if (dirty.intersects(texts)) {
            if (m_textFade < 1.0) {
                painter.setOpacity(1.0 - m_textFade);
                paintLines(painter, texts, m_oldText, m_oldTextSize, m_oldDescription, m_oldDescriptionSize);
            }
            painter.setOpacity(m_textFade);
            paintLines(painter, texts, m_text, m_textSize, m_description, m_descriptionSize);
            painter.setOpacity(1.0);
        }
    }

private:
    static constexpr int kLineSpacing = 2;

    static void paintLines(QPainter &painter, const QRect &texts, const PreparedText &text, QSize textSize,
                           const PreparedText &description, QSize descriptionSize)
    {
        painter.setPen(Colors::textPrimary());
        text.draw(painter, QRectF(texts.left(), texts.top(), texts.width(), textSize.height()),
                  Qt::AlignLeft | Qt::AlignVCenter);
        painter.setPen(Colors::textTertiary());
        description.draw(painter,
                         QRectF(texts.left(), texts.top() + textSize.height() + kLineSpacing, texts.width(),
                                descriptionSize.height()),
                         Qt::AlignLeft | Qt::AlignVCenter);
    }
    static constexpr int kArcSquare = 20;

    QSize textsSize() const
    {
        return {std::max(m_textSize.width(), m_descriptionSize.width()),
                m_textSize.height() + kLineSpacing + m_descriptionSize.height()};
    }

    int buttonLeft() const { return width() - kGap - m_button->sizeHint().width(); }

    QRect indicatorRect(int side) const { return {kGap, height() / 2 - side / 2, side, side}; }

    QRect textsRect(int side) const
    {
        const int left = kGap + side + kGap;
        const int textsHeight = textsSize().height();
        return {left, height() / 2 - textsHeight / 2, std::max(0, buttonLeft() - left), textsHeight};
    }

    // The row is drawn from pixmaps made at the device pixel ratio in the colour shown, and
    // made again when either changes: the box, the indicator for each size of the halo (with
    // the arc while it stands still) and the arc on its own for when it turns or fades.
    // Drawing the small round shapes directly would cost more: Qt's raster engine hands an
    // antialiased shape of more than about 96 spans, such as the halo, to its helper threads.
    void keepPixmapsFor(double ratio)
    {
        if (m_pixmapRatio == ratio && m_pixmapColor == m_color)
            return;
        m_pixmapRatio = ratio;
        m_pixmapColor = m_color;
        m_box = QPixmap();
        m_indicators.clear();
        m_arc = QPixmap();
    }

    QPixmap transparentPixmap(QSizeF size, double ratio) const
    {
        QPixmap pixmap(QSizeF(size * ratio).toSize());
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Colors::clear());
        return pixmap;
    }

    // The box: surfaceElevated with a 1-point frame in the state's colour at opacity 0.3.
    const QPixmap &box()
    {
        if (!m_box.isNull() && m_boxSize == size())
            return m_box;
        m_boxSize = size();
        m_box = transparentPixmap(size(), m_pixmapRatio);
        QPainter painter(&m_box);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colors::withOpacity(m_color, 0.3), 1.0));
        painter.setBrush(Colors::surfaceElevated());
        painter.drawPath(continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius::md));
        return m_box;
    }

    // A circle's outline from 3 o'clock, 80 % of the way round clockwise, about `centre`.
    void strokeArc(QPainter &painter, QPointF centre) const
    {
        painter.setPen(QPen(m_color, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(centre.x() - 8, centre.y() - 8, 16, 16), 0, -int(0.8 * 360 * 16));
    }

    // Halo and dot (and the arc at rest) in a square of the indicator's side.
    const QPixmap &indicatorPixmap(bool withArc)
    {
        const qint64 key = (qint64(m_side) << 32) | (qint64(std::lround(m_haloDiameter * 64)) << 1) | int(withArc);
        auto found = m_indicators.find(key);
        if (found != m_indicators.end())
            return found.value();
        QPixmap pixmap = transparentPixmap(QSizeF(m_side, m_side), m_pixmapRatio);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            const QPointF centre(m_side / 2.0, m_side / 2.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Colors::withOpacity(m_color, 0.2));
            painter.drawEllipse(centre, m_haloDiameter / 2, m_haloDiameter / 2);
            painter.setBrush(m_color);
            painter.drawEllipse(centre, 6.0, 6.0);
            if (withArc)
                strokeArc(painter, centre);
        }
        return m_indicators.insert(key, pixmap).value();
    }

    // The arc alone about the middle of a 20-point square, at twice the pixel ratio so that it
    // stays smooth when turned.
    const QPixmap &arcPixmap()
    {
        if (m_arc.isNull()) {
            m_arc = transparentPixmap(QSizeF(kArcSquare, kArcSquare), 2 * m_pixmapRatio);
            QPainter painter(&m_arc);
            painter.setRenderHint(QPainter::Antialiasing);
            strokeArc(painter, QPointF(kArcSquare / 2.0, kArcSquare / 2.0));
        }
        return m_arc;
    }

    // Halo, dot and, while it is shown, the arc, in the indicator's square.
    void paintIndicator(QPainter &painter, const QRect &indicator)
    {
        const bool arcAtRest = m_arcOpacity == 1.0 && std::fmod(m_arcAngle, 360.0) == 0.0;
        painter.drawPixmap(indicator.topLeft(), indicatorPixmap(arcAtRest));
        if (m_arcOpacity == 0.0 || arcAtRest)
            return;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(m_arcOpacity);
        painter.translate(QRectF(indicator).center());
        painter.rotate(m_arcAngle);
        painter.drawPixmap(QPointF(-kArcSquare / 2.0, -kArcSquare / 2.0), arcPixmap());
        painter.restore();
    }

    SymbolButton *m_button;
    PreparedText m_text;
    PreparedText m_description;
    QSize m_textSize;
    QSize m_descriptionSize;
    PreparedText m_oldText;
    PreparedText m_oldDescription;
    QSize m_oldTextSize;
    QSize m_oldDescriptionSize;
    double m_textFade = 1.0;
    QColor m_color;
    double m_haloDiameter = 20;
    int m_side = 20;
    double m_arcOpacity = 0;
    double m_arcAngle = 0;
    double m_pixmapRatio = 0;
    QColor m_pixmapColor;
    QPixmap m_box;
    QSize m_boxSize;
    QHash<qint64, QPixmap> m_indicators;
    QPixmap m_arc;
};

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
      m_refreshButton(new SymbolButton("arrow.clockwise", 12, QFont::Medium, Colors::textSecondary())),
      m_transition(new Animation(this)),
      m_halo(new Animation(this)),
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

    m_refreshButton->setObjectName(QStringLiteral("connectionRefreshButton"));
    m_statusRow = new StatusRow(m_refreshButton);
    column->addWidget(m_statusRow);
    connect(m_refreshButton, &QAbstractButton::clicked, this, [this] {
        if (m_monitor)
            m_monitor->manualCheck();
    });

    connect(m_arcTurn, &RepeatingAnimation::valueChanged, this, &ModernConnectionStatusView::setArcAngle);
    // The halo breathes from 20 to 24 points across over one second and back over the next,
    // ease in-out both ways, while the card is on screen.
    m_halo->setFrameRate(kHaloFrameRate);
    m_halo->start(kSmallestHalo, kLargestHalo, Motion::milliseconds(1.0), Motion::easeInOut(),
                  [this](double diameter) { setHaloDiameter(diameter); },
                  Animation::Repeat{.endless = true, .autoreverses = true});

    connect(connectionMonitor, &ConnectionMonitor::changed, this, &ModernConnectionStatusView::follow);
    m_statusRow->setTexts(statusText(m_status), statusDescription(m_status));
    m_statusRow->setTextFade(1.0);
    m_statusRow->setColor(m_currentColor);
    m_statusRow->setArc(m_arcOpacity, m_arcAngle);
    m_refreshButton->setEnabled(m_status != ConnectionStatus::checking);
    m_buttonDisabledLook = m_status == ConnectionStatus::checking ? 1.0 : 0.0;
    m_refreshButton->setDisabledLook(m_buttonDisabledLook);
}

QString ModernConnectionStatusView::shownText() const
{
    return statusText(m_status);
}

QString ModernConnectionStatusView::shownDescription() const
{
    return statusDescription(m_status);
}

bool ModernConnectionStatusView::isRefreshEnabled() const
{
    return m_refreshButton->isEnabled();
}

bool ModernConnectionStatusView::isHaloBreathing() const
{
    return m_halo->isRunning();
}

bool ModernConnectionStatusView::isArcTurning() const
{
    return m_arcTurn->isRunning();
}

void ModernConnectionStatusView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_pulseAnimation)
        return;
    m_pulseAnimation = true;
    if (m_status == ConnectionStatus::checking)
        m_arcTurn->start();
}

void ModernConnectionStatusView::setHaloDiameter(double diameter)
{
    m_haloDiameter = diameter;
    const double steps = kHaloStepsPerPixel * devicePixelRatio();
    m_statusRow->setHalo(std::round(diameter * steps) / steps, qCeil(diameter));
}

void ModernConnectionStatusView::setArcAngle(double angle)
{
    m_arcAngle = angle;
    m_statusRow->setArc(m_arcOpacity, m_arcAngle);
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
    m_statusRow->setTexts(statusText(status), statusDescription(status));
    m_refreshButton->setEnabled(status != ConnectionStatus::checking);
    m_fromButtonDisabledLook = m_buttonDisabledLook;
    // Every check's arc turns, so a check in progress always looks alive; it stops once the
    // arc has faded out.
    if (status == ConnectionStatus::checking)
        m_arcTurn->start();

    m_fromColor = m_currentColor;
    m_fromArcOpacity = m_arcOpacity;
    // The change starts now, at its first value, not at the next frame; off screen it ends
    // at once.
    m_transition->start(0.0, 1.0, Motion::milliseconds(0.3), Motion::easeInOut(),
                        [this](double progress) { applyTransition(progress); });
}

void ModernConnectionStatusView::applyTransition(double progress)
{
    m_currentColor = Colors::mix(m_fromColor, statusColor(m_status), progress);
    const double targetArc = m_status == ConnectionStatus::checking ? 1.0 : 0.0;
    m_arcOpacity = m_fromArcOpacity + (targetArc - m_fromArcOpacity) * progress;
    // The arc turns while it fades out, and stops once it has gone.
    if (targetArc == 0.0 && m_arcOpacity == 0.0)
        m_arcTurn->stop();
    m_stateTransition = progress;
    // The texts and the button's look change along the same curve as the colours.
    const double targetButton = m_status == ConnectionStatus::checking ? 1.0 : 0.0;
    m_buttonDisabledLook = m_fromButtonDisabledLook + (targetButton - m_fromButtonDisabledLook) * progress;
    m_refreshButton->setDisabledLook(m_buttonDisabledLook);
    m_statusRow->setTextFade(progress);
    m_statusRow->setColor(m_currentColor);
    m_statusRow->setArc(m_arcOpacity, m_arcAngle);
}
