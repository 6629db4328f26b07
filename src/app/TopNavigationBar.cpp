/*
 * Builds the top bar as a row: a texts widget (title over subtitle) on the left, a stretch, and a
 * fixed live badge on the right. setSelectedTab swaps the two texts. With animation, a pixmap of
 * the old texts is taken first, then the texts change, then the new texts fade in while the old
 * pixmap fades out at their former position, both over kFadeMs with the same curve. paintEvent
 * fills the surface colour and draws the bottom line.
 */
#include "TopNavigationBar.h"

#include "kit/CrossFade.h"
#include "kit/DesignSystem.h"
#include "kit/Motion.h"
#include "kit/TextLabel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// The live badge: a success dot and "实时" on a faint capsule. It reads no state.
class LiveBadge : public QWidget
{
public:
    explicit LiveBadge(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("liveBadge"));
        // A fixed size policy keeps the badge at its size hint, so the stretch beside it takes all
        // spare width.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(int(Spacing::sm), int(Spacing::xs), int(Spacing::sm), int(Spacing::xs));
        row->setSpacing(6);
        auto *dot = new Dot;
        row->addWidget(dot, 0, Qt::AlignVCenter);
        auto *text = new TextLabel(QStringLiteral("实时"), Typography::caption(), Colors::success());
        text->setObjectName(QStringLiteral("liveBadgeText"));
        row->addWidget(text, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::withOpacity(Colors::success(), 0.1));
        // A radius of half the height turns the rounded rectangle into a capsule whatever the
        // badge's height.
        const double radius = height() / 2.0;
        painter.drawRoundedRect(rect(), radius, radius);
    }

private:
    class Dot : public QWidget
    {
    public:
        // A fixed 8×8 square, so the ellipse drawn in it is a circle.
        Dot() { setFixedSize(8, 8); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Colors::success());
            painter.drawEllipse(QRectF(rect()));
        }
    };
};

} // namespace

TopNavigationBar::TopNavigationBar(TabSelection selectedTab, QWidget *parent)
    : QWidget(parent), m_selectedTab(selectedTab),
      m_title(new TextLabel(selectedTab.rawValue(), Typography::title1(), Colors::textPrimary())),
      m_subtitle(new TextLabel(selectedTab.subtitle(), Typography::callout(), Colors::textSecondary())),
      m_texts(new QWidget)
{
    m_title->setObjectName(QStringLiteral("topBarTitle"));
    m_subtitle->setObjectName(QStringLiteral("topBarSubtitle"));
    // A fixed vertical policy keeps the bar at its hint height while the screen below takes the
    // rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(Spacing::xl), int(Spacing::lg), int(Spacing::xl), int(Spacing::lg));
    m_texts->setObjectName(QStringLiteral("topBarTexts"));
    auto *texts = new QVBoxLayout(m_texts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(int(Spacing::xs));
    texts->addWidget(m_title, 0, Qt::AlignLeft);
    texts->addWidget(m_subtitle, 0, Qt::AlignLeft);
    // Title and subtitle share one widget so a single snapshot and fade cover both.
    row->addWidget(m_texts);
    row->addStretch(1);
    row->addWidget(new LiveBadge, 0, Qt::AlignVCenter);
}

void TopNavigationBar::setSelectedTab(TabSelection tab, bool animated)
{
    // The snapshot must be taken before the texts change; when not animated it stays a null
    // pixmap, which the check below uses to skip the fade.
    const QPixmap oldLook = animated ? CrossFade::lookOf(m_texts) : QPixmap();
    // The old position is kept so the fading copy is drawn exactly where the old texts were, even
    // if the new texts move the layout.
    const QPoint oldPosition = m_texts->pos();
    m_selectedTab = tab;
    m_title->setText(tab.rawValue());
    m_subtitle->setText(tab.subtitle());
    if (oldLook.isNull())
        return;
    // Both fades use kFadeMs and easeInOut, so the new texts reach full opacity as the old copy
    // disappears.
    CrossFade::fadeIn(m_texts, kFadeMs, Motion::easeInOut());
    CrossFade::fadeOut(this, oldLook, oldPosition, kFadeMs, Motion::easeInOut());
}

void TopNavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::surface());
    // The bottom line is one pixel high across the full width, at 20% primary.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), Colors::withOpacity(Colors::primary(), 0.2));
}
