/*
 * Builds the quantitative-analysis tab on AnalysisScreen from one fixed set of texts. The panel's
 * edits and the start button feed the model's slots directly. Every model change returns through
 * modelChanged, which redraws the choices and schedules a state update. updateState picks the
 * outcome from the model's loading, error and result flags, and rebuilds the result cards only
 * after the model's analysisEnded has marked them stale. All cards of one build share a single
 * copy of the run's rows. The destructor cuts every connection between screen and model in both
 * directions.
 */
#include "QuantitativeAnalysisView.h"

#include "QuantitativeAnalysisDataModel.h"
#include "QuantitativeAnalysisPipeline.h"
#include "TechnicalIndicatorCard.h"
#include "analysis/TechnicalEngine.h"
#include "kit/DesignSystem.h"
#include "kit/analysis/AnalysisParameterPanel.h"
#include "kit/analysis/AnalysisResultsGrid.h"
#include "kit/analysis/AnalyzeButton.h"
#include "runtime/ModelBase.h"

#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// The klines one analysis asks for, as the header and the grid tell.
const QString kSampleCount = QString::number(QuantitativeAnalysisPipeline::kKlineLimit);

// The badge and hint numbers come from kKlineLimit through kSampleCount, so the header always
// states the limit the pipeline requests.
AnalysisScreenTexts texts()
{
    AnalysisScreenTexts texts;
    texts.title = QStringLiteral("量化技术分析");
    texts.subtitle = QStringLiteral("基于MACD和StochRSI技术指标的量化分析系统");
    texts.badges = {{QStringLiteral("MACD"), QStringLiteral("移动平均收敛散度指标")},
                    {QStringLiteral("StochRSI"), QStringLiteral("随机相对强弱指数")},
                    {QStringLiteral("数据量: ") + kSampleCount,
                     QStringLiteral("每次分析获取") + kSampleCount + QStringLiteral("个数据点")}};
    texts.selectionCaption = QStringLiteral("技术指标");
    // The names are taken from the engine's constants, so the names the panel offers match exactly
    // the ones TechnicalCharts::isMacd and getTechnicalChartData compare against.
    texts.selectionNames = {QString::fromUtf8(vantorel::technical::kMACD),
                            QString::fromUtf8(vantorel::technical::kStochRSI)};
    texts.selectionSectionName = QStringLiteral("indicatorSelectionSection");
    texts.startText = QStringLiteral("开始量化分析");
    texts.loadingDetail = QStringLiteral("计算技术指标和量化信号...");
    return texts;
}

} // namespace

QuantitativeAnalysisView::QuantitativeAnalysisView(std::shared_ptr<QuantitativeAnalysisDataModel> model,
                                                   QWidget *parent)
    : AnalysisScreen(texts(), parent),
      m_dataModel(std::move(model))
{
    setObjectName(QStringLiteral("quantitativeAnalysisView"));
    // The raw pointer serves only as the receiver and sender of the connections below; the
    // destructor removes all of them before the shared pointer lets go.
    QuantitativeAnalysisDataModel *dataModel = m_dataModel.get();
    connect(controlPanel(), &AnalysisParameterPanel::symbolEdited, dataModel,
            &QuantitativeAnalysisDataModel::updateSelectedSymbol);
    connect(controlPanel(), &AnalysisParameterPanel::periodChosen, dataModel,
            &QuantitativeAnalysisDataModel::updateTimeFrame);
    connect(controlPanel(), &AnalysisParameterPanel::selectionChanged, dataModel,
            &QuantitativeAnalysisDataModel::updateSelectedIndicators);
    connect(analyzeButton(), &AnalyzeButton::clicked, dataModel,
            &QuantitativeAnalysisDataModel::performQuantitativeAnalysis);
    connect(dataModel, &QuantitativeAnalysisDataModel::changed, this, &QuantitativeAnalysisView::modelChanged);
    // Results change only when a run ends, so an edit or a loading flip never rebuilds the cards.
    connect(dataModel, &QuantitativeAnalysisDataModel::analysisEnded, this, [this] { m_resultsStale = true; });
    // Runs after every connection exists, so the first paint already reflects the model's current
    // symbol, period, indicators and loading flag.
    modelChanged();
    // Called directly rather than scheduled, so a model that already holds results or an error
    // shows it as soon as the screen is built.
    updateState();
}

QuantitativeAnalysisView::~QuantitativeAnalysisView()
{
    // The model may outlive the screen while an analysis ends; neither may call the other.
    disconnect(m_dataModel.get(), nullptr, this, nullptr);
    // Stops the panel and button, which the screen owns, from calling into a model that may live
    // on while a run finishes.
    disconnect(controlPanel(), nullptr, m_dataModel.get(), nullptr);
    disconnect(analyzeButton(), nullptr, m_dataModel.get(), nullptr);
}

void QuantitativeAnalysisView::modelChanged()
{
    // The choices follow each edit at once, so typed letters turn upper-case as they appear.
    const QuantitativeAnalysisDataModel &model = *m_dataModel;
    showChoices(model.selectedSymbol(), model.selectedTimeFrame(), model.selectedIndicators(), model.isLoading());
    scheduleUpdate();
}

void QuantitativeAnalysisView::updateState()
{
    const QuantitativeAnalysisDataModel &model = *m_dataModel;
    // Three flags go in: loading, a non-empty error text, and at least one result.
    const State state =
        AnalysisPage::stateFor(model.isLoading(), !model.errorMessage().isEmpty(), !model.technicalResults().empty());
    // The flag is cleared only inside the builder, so it stays set until a results section is
    // actually built.
    showOutcome(model.lastUpdate(), model.errorMessage(), state, m_resultsStale, [this] {
        m_resultsStale = false;
        return buildResultsSection();
    });
}

QWidget *QuantitativeAnalysisView::buildResultsSection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("resultsSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::xl));

    const QuantitativeAnalysisDataModel &model = *m_dataModel;
    // Each build replaces m_grid with a new grid, so technicalResultsGrid() always returns the
    // latest section's grid.
    m_grid = new AnalysisResultsGrid(QStringLiteral("技术指标分析结果"), QStringLiteral("样本数量: ") + kSampleCount);
    m_grid->setObjectName(QStringLiteral("technicalResultsGrid"));
    // One const copy of the rows is shared by every card. A chart made later, when its card
    // scrolls into view, therefore still reads this run's bars even if the model's data has
    // changed since.
    const auto rows = std::make_shared<const std::vector<QuantitativeFactorData>>(model.historicalData());
    // One card per result, in the order the model stores them.
    for (const TechnicalIndicatorResult &result : model.technicalResults())
        m_grid->addCard(new TechnicalIndicatorCard(result, rows));
    column->addWidget(m_grid);
    return section;
}
