/*
 * Builds the daily gainers card: a MarketOverviewRowList holds one GainerRow per contract, keyed
 * by the contract's id. setGainers does nothing when the new ids match the old ones in order.
 * Otherwise it stores the list and gives the row list the keys, a factory for new rows and a fill
 * callback that reads m_gainers by index. Each GainerRow shows a rank badge, the symbol with
 * prices and turnover, the funding rate, and the day's gain with an up arrow.
 */
#include "TopDailyGainersCard.h"

#include "MarketOverviewFormat.h"
#include "MarketOverviewRowList.h"
#include "kit/DesignSystem.h"
#include "kit/ResultRowFrame.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace DesignSystem;
using namespace MarketOverviewFormat;

namespace {

// The rank in a faint orange circle; alike for every position.
class RankBadge : public QWidget
{
public:
    // A bold orange label centred in a 28 by 28 circle.
    RankBadge() : m_text(new TextLabel({}, withWeight(Typography::caption(), QFont::Bold), SystemColors::orange()))
    {
        setFixedSize(28, 28);
        m_text->setObjectName(QStringLiteral("rank"));
        m_text->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_text);
    }

    // The rank is shown through formatCount, as a plain integer.
    void setRank(size_t rank) { m_text->setText(formatCount(int64_t(rank))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The circle uses the same orange as the text at 20 % opacity, so the number stays
        // readable.
        painter.setBrush(Colors::withOpacity(SystemColors::orange(), 0.2));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    TextLabel *m_text;
};

class GainerRow : public ResultRowFrame
{
public:
    // Every label starts with empty text; show fills them for a given entry.
    GainerRow()
        : m_rank(new RankBadge),
          m_symbol(TextLabel::named("symbol", {}, withWeight(Typography::subheadline(), QFont::DemiBold),
                                    Colors::textPrimary())),
          m_price(TextLabel::named("price", {}, Typography::caption(), Colors::textSecondary())),
          m_openPrice(TextLabel::named("openPrice", {}, Typography::caption(), Colors::textSecondary())),
          m_volume(TextLabel::named("volume", {}, Typography::caption(), Colors::textTertiary())),
          m_fundingRate(
              TextLabel::named("fundingRate", {}, withWeight(Typography::caption(), QFont::Medium), Colors::success())),
          m_dailyChange(TextLabel::named("dailyChangePercent", {}, withWeight(Typography::callout(), QFont::Bold),
                                         Colors::success()))
    {
        setObjectName(QStringLiteral("gainerRow"));

        // Last and open price sit side by side on the line under the symbol.
        auto *prices = new QHBoxLayout;
        prices->setContentsMargins(0, 0, 0, 0);
        prices->setSpacing(int(Spacing::sm));
        prices->addWidget(m_price);
        prices->addWidget(m_openPrice);
        auto *identity = new QVBoxLayout;
        identity->setContentsMargins(0, 0, 0, 0);
        identity->setSpacing(2);
        identity->addWidget(m_symbol, 0, Qt::AlignLeft);
        identity->addLayout(prices);
        identity->setAlignment(prices, Qt::AlignLeft);
        identity->addWidget(m_volume, 0, Qt::AlignLeft);

        // The funding column is a fixed caption over the rate, both aligned right.
        auto *funding = new QVBoxLayout;
        funding->setContentsMargins(0, 0, 0, 0);
        funding->setSpacing(2);
        funding->addWidget(TextLabel::named("fundingRateLabel", QStringLiteral("资金费率"), Typography::caption2(),
                                            Colors::textTertiary()),
                           0, Qt::AlignRight);
        funding->addWidget(m_fundingRate, 0, Qt::AlignRight);

        auto *gain = new QHBoxLayout;
        gain->setContentsMargins(0, 0, 0, 0);
        gain->setSpacing(int(Spacing::xs));
        auto *arrow = new SymbolImage("arrow.up", 10, QFont::Bold, Colors::success());
        arrow->setObjectName(QStringLiteral("dailyChangeArrow"));
        gain->addWidget(arrow, 0, Qt::AlignVCenter);
        gain->addWidget(m_dailyChange, 0, Qt::AlignVCenter);
        auto *change = new QVBoxLayout;
        change->setContentsMargins(0, 0, 0, 0);
        change->setSpacing(2);
        change->addWidget(TextLabel::named("dailyChangeLabel", QStringLiteral("当日涨幅"), Typography::caption2(),
                                           Colors::textTertiary()),
                          0, Qt::AlignRight);
        change->addLayout(gain);
        change->setAlignment(gain, Qt::AlignRight);

        // The stretch after the identity column pushes the funding and change columns to the
        // trailing edge.
        QHBoxLayout *row = rowLayout();
        row->addWidget(m_rank, 0, Qt::AlignVCenter);
        row->addLayout(identity);
        row->addStretch(1);
        row->addLayout(funding);
        row->addLayout(change);
        // Each column keeps its own height, centred in the row, instead of being stretched.
        for (QLayout *column : {static_cast<QLayout *>(identity), static_cast<QLayout *>(funding),
                                static_cast<QLayout *>(change)})
            row->setAlignment(column, Qt::AlignVCenter);
    }

    // index is zero-based, so the first entry, at index 0, shows rank 1.
    void show(const DailyGainerContract &gainer, size_t index)
    {
        m_rank->setRank(index + 1);
        m_symbol->setText(QString::fromStdString(gainer.symbol));
        m_price->setText(QStringLiteral("当前: ") + formatPrice(gainer.price));
        m_openPrice->setText(QStringLiteral("开盘: ") + formatPrice(gainer.openPrice));
        m_volume->setText(QStringLiteral("24h交易额: ") + formatVolume(gainer.volume));
        m_fundingRate->setText(formatFundingRate(gainer.fundingRate));
        // The funding rate is the only value whose colour changes; signColor picks it from the
        // rate's sign.
        m_fundingRate->setColor(signColor(gainer.fundingRate));
        // Every gainer the model delivers has risen: the sign and colour are fixed.
        m_dailyChange->setText(formatDailyGain(gainer.dailyChangePercent));
    }

private:
    RankBadge *m_rank;
    TextLabel *m_symbol;
    TextLabel *m_price;
    TextLabel *m_openPrice;
    TextLabel *m_volume;
    TextLabel *m_fundingRate;
    TextLabel *m_dailyChange;
};

} // namespace

// The first list goes through setGainers and is compared with the empty m_gainers. An empty first
// list therefore returns early and setRows is never called.
TopDailyGainersCard::TopDailyGainersCard(std::vector<DailyGainerContract> gainers, QWidget *parent)
    : ResultCardFrame(title(), subtitle(), "chart.line.uptrend.xyaxis", parent),
      m_rows(new MarketOverviewRowList("chart.line.uptrend.xyaxis"))
{
    setObjectName(QStringLiteral("topDailyGainersCard"));
    contentLayout()->addWidget(m_rows);
    setGainers(std::move(gainers));
}

void TopDailyGainersCard::setGainers(std::vector<DailyGainerContract> gainers)
{
    // An entry never changes under its id, so the same ids mean the same rows.
    const auto sameEntry = [](const DailyGainerContract &a, const DailyGainerContract &b) { return a.id == b.id; };
    // The four-iterator std::equal also compares lengths, so ids 1, 2 against 1, 2, 3 count as
    // different.
    if (std::equal(gainers.begin(), gainers.end(), m_gainers.begin(), m_gainers.end(), sameEntry))
        return;
    // m_gainers is replaced before setRows, because the fill callback reads it by index.
    m_gainers = std::move(gainers);
    std::vector<QString> keys;
    keys.reserve(m_gainers.size());
    for (const DailyGainerContract &gainer : m_gainers)
        keys.push_back(QString::number(gainer.id));
    // The static_cast in the fill callback holds only because every row it gets comes from the
    // GainerRow factory beside it.
    m_rows->setRows(
        keys, [] { return new GainerRow; },
        [this](QWidget *row, size_t index) { static_cast<GainerRow *>(row)->show(m_gainers[index], index); });
}
