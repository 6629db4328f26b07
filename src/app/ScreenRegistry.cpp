/*
 * Holds the program's screens as one constant array, in sidebar order. Each row's maker is a
 * captureless lambda, which converts to the plain function pointer ScreenEntry stores; a lambda
 * with captures would not compile here. Makers for screens with their own model fill that model's
 * Options with the shared exchange client from the context and build a new model each call. The
 * holdings and funding-rate makers take DataManager's models instead. entries() exposes the array
 * unchanged, so a TabSelection index is a position in it.
 */
#include "ScreenRegistry.h"

#include "DataManager.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineDataModel.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineView.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "screens/factor_analysis/FactorAnalysisView.h"
#include "screens/funding_rate/FundingRateView.h"
#include "screens/holdings/HoldingsView.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "screens/market_overview/MarketOverviewView.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisDataModel.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisView.h"
#include "screens/settings/SettingsView.h"
#include "runtime/ModelBase.h"

namespace {

// To add a screen: its folder under src/screens, one line in src/screens/CMakeLists.txt
// and one row here.
constexpr ScreenEntry kScreens[] = {
    {"marketOverview", u"市场全局", "globe.americas.fill", u"全市场概览和高交易量合约分析",
     [](const ScreenContext &context) -> QWidget * {
         // A fresh Options per call; only the client is set, and the Options are moved into the
         // new model.
         MarketOverviewDataModel::Options options;
         options.client = context.client;
         return new MarketOverviewView(vantorel::makeModel<MarketOverviewDataModel>(std::move(options)));
     }},
    {"holdings", u"大户持仓量", "chart.bar.fill", u"监控大户持仓和市场情绪",
     [](const ScreenContext &context) -> QWidget * {
         // No new model: the view is given the model DataManager returns, not one made for this
         // screen.
         return new HoldingsView(context.dataManager.futuresDataModel());
     }},
    {"fundingRate", u"资金费率异常", "exclamationmark.triangle.fill", u"追踪异常资金费率以发现交易机会",
     [](const ScreenContext &context) -> QWidget * {
         // Same as holdings: the funding-rate view uses DataManager's model rather than making
         // one.
         return new FundingRateView(context.dataManager.fundingRateDataModel());
     }},
    {"buyingOpportunity", u"买入时机", "arrow.up.circle.fill", u"扫描4h线StochRSI值低于10的买入时机",
     [](const ScreenContext &context) -> QWidget * {
         BuyingOpportunityInlineDataModel::Options options;
         options.client = context.client;
         return new BuyingOpportunityInlineView(
             vantorel::makeModel<BuyingOpportunityInlineDataModel>(std::move(options)));
     }},
    {"factorAnalysis", u"因子分析", "function", u"量化因子分析和策略回测",
     [](const ScreenContext &context) -> QWidget * {
         FactorAnalysisDataModel::Options options;
         options.client = context.client;
         return new FactorAnalysisView(vantorel::makeModel<FactorAnalysisDataModel>(std::move(options)));
     }},
    {"quantitativeAnalysis", u"量化分析", "chart.line.uptrend.xyaxis", u"专业量化交易策略分析和回测",
     [](const ScreenContext &context) -> QWidget * {
         QuantitativeAnalysisDataModel::Options options;
         options.client = context.client;
         return new QuantitativeAnalysisView(vantorel::makeModel<QuantitativeAnalysisDataModel>(std::move(options)));
     }},
    {"settings", u"设置", "gearshape.fill", u"配置监控参数和首选项",
     [](const ScreenContext &) -> QWidget * { return new SettingsView; }},
};

} // namespace

namespace ScreenRegistry {

// The span covers the whole array (seven rows). TabSelection::allCases makes one tab per row, so
// adding a row here adds a sidebar row.
std::span<const ScreenEntry> entries()
{
    return kScreens;
}

} // namespace ScreenRegistry
