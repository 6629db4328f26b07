#include "TabSelection.h"

namespace {

struct TabTexts
{
    const char16_t *title;
    SymbolName icon;
    const char16_t *subtitle;
};

constexpr TabTexts kTabs[] = {
    {u"市场全局", "globe.americas.fill", u"全市场概览和高交易量合约分析"},
    {u"大户持仓量", "chart.bar.fill", u"监控大户持仓和市场情绪"},
    {u"资金费率异常", "exclamationmark.triangle.fill", u"追踪异常资金费率以发现交易机会"},
    {u"买入时机", "arrow.up.circle.fill", u"扫描4h线StochRSI值低于10的买入时机"},
    {u"因子分析", "function", u"量化因子分析和策略回测"},
    {u"量化分析", "chart.line.uptrend.xyaxis", u"专业量化交易策略分析和回测"},
    {u"设置", "gearshape.fill", u"配置监控参数和首选项"},
};

} // namespace

const std::array<TabSelection, 7> &TabSelection::allCases()
{
    static const std::array<TabSelection, 7> cases = {
        marketOverview, holdings, fundingRate, buyingOpportunity, factorAnalysis, quantitativeAnalysis, settings,
    };
    return cases;
}

std::optional<TabSelection> TabSelection::fromRawValue(const QString &rawValue)
{
    for (TabSelection tab : allCases()) {
        if (tab.rawValue() == rawValue)
            return tab;
    }
    return std::nullopt;
}

QString TabSelection::rawValue() const
{
    return QString::fromUtf16(kTabs[m_case].title);
}

SymbolName TabSelection::icon() const
{
    return kTabs[m_case].icon;
}

QString TabSelection::subtitle() const
{
    return QString::fromUtf16(kTabs[m_case].subtitle);
}
