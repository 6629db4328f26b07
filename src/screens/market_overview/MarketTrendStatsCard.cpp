/*
 * Builds the trend card: three centred columns (rising, falling, total) each show a dot and label
 * over a count and a share, with the two-colour bar below them. The card stores the three counts
 * and derives both shares from them through share. The constructor and setCounts both end in
 * showCounts, which rewrites every label and the bar from the stored values. Object names of the
 * children are made from each column's name, such as risingCount or fallingShare.
 */
#include "MarketTrendStatsCard.h"

#include "MarketOverviewFormat.h"
#include "MarketTrendBar.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;
using namespace MarketOverviewFormat;

namespace {

// The coloured dot before a column's label.
class Dot : public QWidget
{
public:
    // The colour is fixed at construction; the dot is always 8 by 8.
    explicit Dot(const QColor &color) : m_color(color) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // The ellipse fills the whole square widget, so it draws a circle.
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// One column: the dot and label over the count and its share, all centred.
QVBoxLayout *column(const QString &name, const QString &label, const QColor &dotColor, TextLabel *count,
                    TextLabel *share)
{
    // Only the dot and the label text are made here; count and share come from the caller, so the
    // card can keep pointers to them and update them later.
    auto *labelLine = new QHBoxLayout;
    labelLine->setContentsMargins(0, 0, 0, 0);
    labelLine->setSpacing(int(Spacing::xs));
    labelLine->addWidget(new Dot(dotColor), 0, Qt::AlignVCenter);
    auto *labelText = new TextLabel(label, Typography::caption(), Colors::textSecondary());
    // The suffix joins the column name, so "rising" gives "risingLabel".
    labelText->setObjectName(name + QStringLiteral("Label"));
    labelLine->addWidget(labelText, 0, Qt::AlignVCenter);

    count->setObjectName(name + QStringLiteral("Count"));
    share->setObjectName(name + QStringLiteral("Share"));
    auto *figures = new QVBoxLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(2);
    figures->addWidget(count, 0, Qt::AlignHCenter);
    figures->addWidget(share, 0, Qt::AlignHCenter);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::sm));
    column->addLayout(labelLine);
    // Without this alignment the label line would take the column's full width; with it the dot
    // and label stay together in the middle.
    column->setAlignment(labelLine, Qt::AlignHCenter);
    column->addLayout(figures);
    return column;
}

} // namespace

// The labels start with empty text; the showCounts call at the end of the constructor fills them.
MarketTrendStatsCard::MarketTrendStatsCard(int64_t risingCount, int64_t fallingCount, int64_t totalCount,
                                           QWidget *parent)
    : ResultCardFrame(title(), subtitle(), "chart.pie", parent),
      m_risingCountText(new TextLabel({}, withWeight(Typography::title1(), QFont::Bold), Colors::success())),
      m_risingShareText(new TextLabel({}, Typography::caption(), Colors::success())),
      m_fallingCountText(new TextLabel({}, withWeight(Typography::title1(), QFont::Bold), Colors::error())),
      m_fallingShareText(new TextLabel({}, Typography::caption(), Colors::error())),
      m_totalCountText(new TextLabel({}, withWeight(Typography::title1(), QFont::Bold), Colors::textPrimary())),
      m_bar(new MarketTrendBar)
{
    setObjectName(QStringLiteral("marketTrendStatsCard"));
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(int(Spacing::xl));
    columns->addLayout(column(QStringLiteral("rising"), QStringLiteral("上涨"), Colors::success(),
                              m_risingCountText, m_risingShareText));
    // With a stretch after rising and after falling, the free width is split between those two
    // gaps, so falling sits between the outer columns.
    columns->addStretch(1);
    columns->addLayout(column(QStringLiteral("falling"), QStringLiteral("下跌"), Colors::error(),
                              m_fallingCountText, m_fallingShareText));
    columns->addStretch(1);
    // The total's share is always the whole, whatever the counts.
    columns->addLayout(column(QStringLiteral("total"), QStringLiteral("总计"), Colors::textSecondary(),
                              m_totalCountText,
                              new TextLabel(QStringLiteral("100%"), Typography::caption(), Colors::textSecondary())));

    m_bar->setObjectName(QStringLiteral("trendBar"));
    contentLayout()->setSpacing(int(Spacing::lg));
    contentLayout()->addLayout(columns);
    contentLayout()->addWidget(m_bar);

    // Counts are stored directly instead of through setCounts. With the default counts of 0,
    // setCounts(0, 0, 0) would return early and leave every label blank.
    m_risingCount = risingCount;
    m_fallingCount = fallingCount;
    m_totalCount = totalCount;
    showCounts();
}

// For example, 30 of 120 gives 25.0. A total of 0 or less returns 0 so nothing is divided by zero.
// A count above the total gives more than 100, and a negative count gives a negative share.
double MarketTrendStatsCard::share(int64_t count, int64_t total)
{
    if (total <= 0)
        return 0;
    return double(count) / double(total) * 100;
}

void MarketTrendStatsCard::setCounts(int64_t risingCount, int64_t fallingCount, int64_t totalCount)
{
    // An unchanged triple returns before any label or the bar is touched.
    if (risingCount == m_risingCount && fallingCount == m_fallingCount && totalCount == m_totalCount)
        return;
    m_risingCount = risingCount;
    m_fallingCount = fallingCount;
    m_totalCount = totalCount;
    showCounts();
}

// The shares are recomputed here from the stored counts. The bar gets the unrounded values and the
// labels get formatShare's text.
void MarketTrendStatsCard::showCounts()
{
    m_risingCountText->setText(formatCount(m_risingCount));
    m_risingShareText->setText(formatShare(risingPercentage()));
    m_fallingCountText->setText(formatCount(m_fallingCount));
    m_fallingShareText->setText(formatShare(fallingPercentage()));
    m_totalCountText->setText(formatCount(m_totalCount));
    m_bar->setShares(risingPercentage(), fallingPercentage());
}
