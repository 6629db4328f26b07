/*
 * Fills the high-volume result card with one row per contract through MarketOverviewRowList.
 * setContracts gives the list three things: each row's symbol as its key, a factory for new
 * ContractRow widgets, and a callback that fills a row from m_contracts by index. Each row stacks
 * the symbol over the turnover on the left. On the right sit three titled, right-aligned value
 * columns, each coloured by the sign of its own number.
 */
#include "HighVolumeContractsCard.h"

#include "MarketOverviewFormat.h"
#include "MarketOverviewRowList.h"
#include "kit/DesignSystem.h"
#include "kit/ResultRowFrame.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace DesignSystem;
using namespace MarketOverviewFormat;

namespace {

// One card row; its labels are created once, and show() changes only their texts and colours.
class ContractRow : public ResultRowFrame
{
public:
    ContractRow()
        : m_symbol(TextLabel::named(QStringLiteral("symbol"), {},
                                    withWeight(Typography::subheadline(), QFont::DemiBold), Colors::textPrimary())),
          m_volume(TextLabel::named(QStringLiteral("volume"), {}, Typography::caption(), Colors::textSecondary())),
          m_priceChange(valueLabel(QStringLiteral("priceChangePercent"))),
          m_dailyChange(valueLabel(QStringLiteral("dailyChangePercent"))),
          m_fundingRate(valueLabel(QStringLiteral("fundingRate")))
    {
        setObjectName(QStringLiteral("highVolumeRow"));
        auto *identity = new QVBoxLayout;
        identity->setContentsMargins(0, 0, 0, 0);
        identity->setSpacing(2);
        identity->addWidget(m_symbol, 0, Qt::AlignLeft);
        identity->addWidget(m_volume, 0, Qt::AlignLeft);

        // The row's horizontal layout; the stretch added after the identity block pushes the three
        // value columns to the right edge.
        QHBoxLayout *row = rowLayout();
        row->addLayout(identity);
        row->setAlignment(identity, Qt::AlignVCenter);
        row->addStretch(1);
        addColumn(QStringLiteral("24H涨幅"), m_priceChange);
        addColumn(QStringLiteral("当日涨幅"), m_dailyChange);
        addColumn(QStringLiteral("资金费率"), m_fundingRate);
    }

    // Each value takes signColor of the same number it shows, and the row's labels are refilled on
    // every call.
    void show(const HighVolumeContract &contract)
    {
        m_symbol->setText(QString::fromStdString(contract.symbol));
        m_volume->setText(formatVolume(contract.volume));
        m_priceChange->setText(formatPercentage(contract.priceChangePercent));
        m_priceChange->setColor(signColor(contract.priceChangePercent));
        m_dailyChange->setText(formatPercentage(contract.dailyChangePercent));
        m_dailyChange->setColor(signColor(contract.dailyChangePercent));
        m_fundingRate->setText(formatFundingRate(contract.fundingRate));
        m_fundingRate->setColor(signColor(contract.fundingRate));
    }

private:
    // Starts in the success colour; show() then sets the colour from the value's sign.
    static TextLabel *valueLabel(const QString &name)
    {
        return TextLabel::named(name, {}, withWeight(Typography::caption(), QFont::Medium), Colors::success());
    }

    void addColumn(const QString &title, TextLabel *value)
    {
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        // The title label's object name is the value label's name plus "Label", for example
        // "fundingRateLabel".
        column->addWidget(TextLabel::named(value->objectName() + QStringLiteral("Label"), title, Typography::caption2(),
                                           Colors::textTertiary()),
                          0, Qt::AlignRight);
        column->addWidget(value, 0, Qt::AlignRight);
        rowLayout()->addLayout(column);
        // Centred in the row at its own height, instead of being stretched.
        rowLayout()->setAlignment(column, Qt::AlignVCenter);
    }

    TextLabel *m_symbol;
    TextLabel *m_volume;
    TextLabel *m_priceChange;
    TextLabel *m_dailyChange;
    TextLabel *m_fundingRate;
};

} // namespace

// m_contracts starts empty, so a non-empty argument always builds rows, while an empty one returns
// at the equality check and leaves the list untouched.
HighVolumeContractsCard::HighVolumeContractsCard(std::vector<HighVolumeContract> contracts, QWidget *parent)
    : ResultCardFrame(title(), subtitle(), "chart.bar.xaxis", parent),
      m_rows(new MarketOverviewRowList("chart.line.downtrend.xyaxis"))
{
    setObjectName(QStringLiteral("highVolumeContractsCard"));
    contentLayout()->addWidget(m_rows);
    setContracts(std::move(contracts));
}

void HighVolumeContractsCard::setContracts(std::vector<HighVolumeContract> contracts)
{
    // An element-wise equal list skips setRows entirely, so no row is refilled.
    if (contracts == m_contracts)
        return;
    m_contracts = std::move(contracts);
    // Keys are built in contract order, so key i in the list matches m_contracts[i] in the fill
    // callback.
    std::vector<QString> keys;
    keys.reserve(m_contracts.size());
    for (const HighVolumeContract &contract : m_contracts)
        keys.push_back(QString::fromStdString(contract.symbol));
    m_rows->setRows(
        keys, [] { return new ContractRow; },
        [this](QWidget *row, size_t index) { static_cast<ContractRow *>(row)->show(m_contracts[index]); });
}
