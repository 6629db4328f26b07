/*
 * Builds the factor analysis screen on top of AnalysisScreen: the header texts, a control panel
 * wired to the model's setters, and a results section. Each model change redraws the panel's
 * choices at once and schedules an update. updateState picks the page state from the loading flag,
 * the error message and the results, and hands showOutcome a builder for new cards. The cards are
 * rebuilt only after an analysis ends, because only then is m_resultsStale set. The destructor
 * cuts the connections in both directions, because the shared model may outlive the screen.
 */
#include "FactorAnalysisView.h"

#include "FactorAnalysisDataModel.h"
#include "FactorAnalysisPipeline.h"
#include "FactorResultCard.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"
#include "kit/analysis/AnalysisParameterPanel.h"
#include "kit/analysis/AnalysisResultsGrid.h"
#include "kit/analysis/AnalyzeButton.h"
#include "kit/analysis/SurfaceCard.h"
#include "runtime/ModelBase.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// The klines one analysis asks for, as the header, the loading card and the grid tell.
const QString kSampleCount = QString::number(FactorAnalysisPipeline::kKlineLimit);

// kSampleCount appears in a badge, in its detail text and in the loading detail, so all three
// follow kKlineLimit.
AnalysisScreenTexts texts()
{
    AnalysisScreenTexts texts;
    texts.title = QStringLiteral("专业因子分析");
    texts.subtitle = QStringLiteral("基于IC/IR统计方法的量化因子分析系统");
    texts.badges = {{QStringLiteral("IC: 信息系数"), QStringLiteral("因子值与未来收益的相关性")},
                    {QStringLiteral("IR: 信息比率"), QStringLiteral("IC的标准化稳定性指标")},
                    {QStringLiteral("数据量: ") + kSampleCount,
                     QStringLiteral("每次分析获取") + kSampleCount + QStringLiteral("个数据点")}};
    texts.selectionCaption = QStringLiteral("分析因子");
    // The offered names come straight from kFactorNames, the same list FactorCharts::hasChart
    // accepts.
    for (const char *name : vantorel::factor::kFactorNames)
        texts.selectionNames.append(QString::fromUtf8(name));
    texts.selectionSectionName = QStringLiteral("factorSelectionSection");
    texts.startText = QStringLiteral("开始因子分析");
    texts.loadingDetail = QStringLiteral("获取") + kSampleCount + QStringLiteral("个数据点进行统计分析...");
    return texts;
}

// A section that says where a further analysis will be shown; it shows none of its data.
QWidget *placeholderSection(const QString &objectName, const QString &heading, const QString &text)
{
    // The heading row ends in a stretch, which keeps the title at the left while the text below it
    // is centred.
    auto *section = new SurfaceCard(Spacing::lg, Spacing::lg);
    section->setObjectName(objectName);
    auto *headingRow = new QHBoxLayout;
    headingRow->addWidget(new TextLabel(heading, Typography::title2(), Colors::textPrimary()));
    headingRow->addStretch(1);
    section->contentLayout()->addLayout(headingRow);
    section->contentLayout()->addWidget(new TextLabel(text, Typography::callout(), Colors::textSecondary()), 0,
                                        Qt::AlignHCenter);
    return section;
}

} // namespace

FactorAnalysisView::FactorAnalysisView(std::shared_ptr<FactorAnalysisDataModel> model, QWidget *parent)
    : AnalysisScreen(texts(), parent),
      m_dataModel(std::move(model))
{
    setObjectName(QStringLiteral("factorAnalysisView"));
    // A raw pointer is enough for connect, because the shared_ptr member keeps the model alive as
    // long as this screen.
    FactorAnalysisDataModel *dataModel = m_dataModel.get();
    connect(controlPanel(), &AnalysisParameterPanel::symbolEdited, dataModel,
            &FactorAnalysisDataModel::updateSelectedSymbol);
    connect(controlPanel(), &AnalysisParameterPanel::periodChosen, dataModel, &FactorAnalysisDataModel::updateTimeFrame);
    connect(controlPanel(), &AnalysisParameterPanel::selectionChanged, dataModel,
            &FactorAnalysisDataModel::updateSelectedFactors);
    connect(analyzeButton(), &AnalyzeButton::clicked, dataModel, &FactorAnalysisDataModel::performFactorAnalysis);
    connect(dataModel, &FactorAnalysisDataModel::changed, this, &FactorAnalysisView::modelChanged);
    // Results change only when a run ends, so an edit or a loading flip never rebuilds the cards.
    connect(dataModel, &FactorAnalysisDataModel::analysisEnded, this, [this] { m_resultsStale = true; });
    // Called once by hand so the panel shows the model's starting choices before any signal
    // arrives; updateState then draws the first page state.
    modelChanged();
    updateState();
}

FactorAnalysisView::~FactorAnalysisView()
{
    // The model may outlive the screen while an analysis ends; neither may call the other.
    disconnect(m_dataModel.get(), nullptr, this, nullptr);
    // These disconnects stop the panel and the button from calling into a model that has lost its
    // screen.
    disconnect(controlPanel(), nullptr, m_dataModel.get(), nullptr);
    disconnect(analyzeButton(), nullptr, m_dataModel.get(), nullptr);
}

void FactorAnalysisView::modelChanged()
{
    // The choices follow each edit at once, so typed letters turn upper-case as they appear.
    const FactorAnalysisDataModel &model = *m_dataModel;
    showChoices(model.selectedSymbol(), model.selectedTimeFrame(), model.selectedFactors(), model.isLoading());
    scheduleUpdate();
}

void FactorAnalysisView::updateState()
{
    const FactorAnalysisDataModel &model = *m_dataModel;
    // The state rests on three flags only: an error means any non-empty message, and results mean
    // at least one factor result. A run that returns rows but no factor results therefore counts
    // as having no results.
    const State state =
        AnalysisPage::stateFor(model.isLoading(), !model.errorMessage().isEmpty(), !model.factorResults().empty());
    // The builder clears m_resultsStale when it runs, so later changes that arrive without a
    // finished run pass false and keep the existing cards.
    showOutcome(model.lastUpdate(), model.errorMessage(), state, m_resultsStale, [this] {
        m_resultsStale = false;
        return buildResultsSection();
    });
}

QWidget *FactorAnalysisView::buildResultsSection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("resultsSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::xl));

    const FactorAnalysisDataModel &model = *m_dataModel;
    // m_grid is replaced on each build; the previous grid belongs to the previous section.
    m_grid = new AnalysisResultsGrid(QStringLiteral("因子分析结果"), QStringLiteral("样本数量: ") + kSampleCount);
    m_grid->setObjectName(QStringLiteral("factorResultsGrid"));
    // Every card shares one copy of the rows. n cards cost one copy instead of n, and a card's
    // rows stay valid after the model publishes a new run.
    const auto rows = std::make_shared<const std::vector<FactorData>>(model.historicalData());
    for (const FactorAnalysisResult &result : model.factorResults())
        m_grid->addCard(new FactorResultCard(result, rows));
    column->addWidget(m_grid);

    // Each placeholder section is added only when its statistic is non-empty, and it shows none of
    // that statistic's data.
    if (!model.icirAnalysis().empty())
        column->addWidget(placeholderSection(QStringLiteral("icirAnalysisSection"), QStringLiteral("IC/IR时间序列分析"),
                                             QStringLiteral("IC/IR分析结果将在此显示")));
    if (!model.correlationMatrix().empty())
        column->addWidget(placeholderSection(QStringLiteral("correlationMatrixSection"),
                                             QStringLiteral("因子相关性矩阵"),
                                             QStringLiteral("相关性矩阵将在此显示")));
    if (!model.factorEffectiveness().empty())
        column->addWidget(placeholderSection(QStringLiteral("factorEffectivenessSection"),
                                             QStringLiteral("因子有效性评估"),
                                             QStringLiteral("因子有效性评估结果将在此显示")));
    return section;
}
