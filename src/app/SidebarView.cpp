/*
 * Lays out the sidebar as a column: header with logo and titles, one SidebarItemView per tab in
 * allCases order, a stretch, the connection card and the version line. A click on a row only emits
 * tabSelected; no row changes its look until the owner calls setSelectedTab. That method hands
 * each row its new state, and the row animates it. The background is painted by hand as the
 * surface colour with a faint primary wash that fades downward.
 */
#include "SidebarView.h"

#include "ModernConnectionStatusView.h"
#include "SidebarItemView.h"
#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TechStyle.h"
#include "kit/TextLabel.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// The product logo: the primary gradient in a 60-point circle with the cyan glow, and the
// uptrend chart symbol over it.
class LogoView : public QWidget
{
public:
    LogoView()
    {
        setObjectName(QStringLiteral("sidebarLogo"));
        // The fixed 60×60 size keeps the ellipse in paintEvent a circle.
        setFixedSize(60, 60);
        TechStyle::glowEffect(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::primaryGradient(rect()));
        painter.drawEllipse(QRectF(rect()));
        // The symbol is painted over the whole widget rectangle, 28-point bold white, on top of
        // the gradient circle.
        SymbolImage::paint(painter, rect(), "chart.line.uptrend.xyaxis", 28, QFont::Bold, Colors::white());
    }
};

} // namespace

SidebarView::SidebarView(TabSelection selectedTab, ConnectionMonitor *connectionMonitor, QWidget *parent)
    : QWidget(parent), m_selectedTab(selectedTab)
{
    setObjectName(QStringLiteral("sidebar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QVBoxLayout;
    // The header is padded xl above and below, with md between the logo and the titles.
    header->setContentsMargins(0, int(Spacing::xl), 0, int(Spacing::xl));
    header->setSpacing(int(Spacing::md));
    header->addWidget(new LogoView, 0, Qt::AlignHCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(int(Spacing::xs));
    auto *title = new TextLabel(QStringLiteral("Orlumen AI"), Typography::title2(), Colors::textPrimary());
    title->setObjectName(QStringLiteral("sidebarTitle"));
    auto *tagline = new TextLabel(QStringLiteral("加密货币AI分析平台"), Typography::caption(), Colors::textSecondary());
    tagline->setObjectName(QStringLiteral("sidebarTagline"));
    titles->addWidget(title, 0, Qt::AlignHCenter);
    titles->addWidget(tagline, 0, Qt::AlignHCenter);
    header->addLayout(titles);
    column->addLayout(header);

    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(int(Spacing::md), 0, int(Spacing::md), 0);
    rows->setSpacing(int(Spacing::sm));
    for (TabSelection tab : TabSelection::allCases()) {
        // Only the row equal to the starting tab begins selected.
        auto *item = new SidebarItemView(tab, tab == selectedTab);
        // The tab is captured by value, so each row reports its own tab; the signal asks for it
        // but changes no row.
        connect(item, &QAbstractButton::clicked, this, [this, tab] { emit tabSelected(tab); });
        rows->addWidget(item);
        // m_items keeps the rows in sidebar order for setSelectedTab and items().
        m_items.append(item);
    }
    column->addLayout(rows);
    // This stretch takes all spare height, pinning the connection card and version to the bottom.
    column->addStretch(1);

    // The card follows the monitor passed into the sidebar.
    m_connectionCard = new ModernConnectionStatusView(connectionMonitor);
    auto *card = new QVBoxLayout;
    card->setContentsMargins(int(Spacing::md), int(Spacing::md), int(Spacing::md), int(Spacing::md));
    card->addWidget(m_connectionCard);
    column->addLayout(card);

    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(0, 0, 0, int(Spacing::lg));
    footer->setSpacing(int(Spacing::xs));
    auto *version = new TextLabel(QStringLiteral("版本 1.0.0"), Typography::caption2(), Colors::textTertiary());
    version->setObjectName(QStringLiteral("sidebarVersion"));
    footer->addWidget(version, 0, Qt::AlignHCenter);
    column->addLayout(footer);
}

// Every row is told its state; rows whose state is unchanged return early in setSelected, so only
// the old and new rows animate.
void SidebarView::setSelectedTab(TabSelection tab)
{
    m_selectedTab = tab;
    for (SidebarItemView *item : m_items)
        item->setSelected(item->tab() == tab);
}

void SidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::surface());
    // Vertical gradient over the full height: 5% primary at the top fading to clear at the bottom,
    // drawn over the surface fill.
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0, Colors::withOpacity(Colors::primary(), 0.05));
    wash.setColorAt(1, Colors::clear());
    painter.fillRect(rect(), wash);
}
