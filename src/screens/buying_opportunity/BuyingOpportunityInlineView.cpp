/*
 * Holds the screen's model and shows it as the header plus one area widget. The model's changed()
 * only schedules an update. When the batch fires, modelChanged refreshes the header and asks
 * areaFor which area the state calls for. It then either rebuilds the area through showArea or
 * updates the current one in place. showArea deletes the previous area widget and leaves exactly
 * one typed area pointer set; showing the screen anew asks the model to check its initial data.
 */
#include "BuyingOpportunityInlineView.h"

#include "kit/BatchedUpdate.h"

#include "BuyingOpportunityHeaderView.h"
#include "BuyingOpportunityInlineDataModel.h"
#include "BuyingOpportunityLoadingView.h"
#include "BuyingOpportunityMessageView.h"
#include "BuyingOpportunityWelcomeView.h"
#include "OpportunitiesListView.h"
#include "ProminentButton.h"
#include "kit/DesignSystem.h"
#include "kit/EmptyStateCard.h"
#include "runtime/ModelBase.h"

#include <QAbstractButton>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// What a completed scan without a match says; its failed state stands in their place.
constexpr SymbolName kNoResultSymbol("chart.line.flattrend.xyaxis");
const QString kNoResultTitle = QStringLiteral("暂无买入时机");
const QString kNoResultText = QStringLiteral("当前市场没有符合条件的合约\n(StochRSI < 5 且 MACD > 0)");

} // namespace

BuyingOpportunityInlineView::BuyingOpportunityInlineView(std::shared_ptr<BuyingOpportunityInlineDataModel> model,
                                                         QWidget *parent)
    : QWidget(parent),
      m_dataModel(std::move(model)),
      m_headerView(new BuyingOpportunityHeaderView([this] { scan(); }))
{
    // scheduleUpdate needs m_batch, so it is made before changed() is connected below.
    m_batch = new BatchedUpdate(this, [this] { modelChanged(); });
    setObjectName(QStringLiteral("buyingOpportunityInlineView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header keeps its own height; the area below takes the rest.
    m_headerView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_headerView);

    connect(m_dataModel.get(), &BuyingOpportunityInlineDataModel::changed, this,
            &BuyingOpportunityInlineView::scheduleUpdate);
    // The current state is shown at once rather than on the first changed(), so the screen matches
    // a model already mid-scan.
    const BuyingOpportunityInlineDataModel &state = *m_dataModel;
    m_headerView->showState(state);
    // Called even when the default welcome area is wanted, because no area widget exists yet.
    showArea(areaFor(state.isLoading(), state.hasInitialData(), !state.opportunities().empty(),
                     !state.errorMessage().isEmpty()));
}

BuyingOpportunityInlineView::~BuyingOpportunityInlineView()
{
    // A scan may keep the model a moment after the screen; it must not call back into it.
    disconnect(m_dataModel.get(), nullptr, this, nullptr);
}

BuyingOpportunityInlineView::Area BuyingOpportunityInlineView::areaFor(bool isLoading, bool hasInitialData,
                                                                       bool hasOpportunities, bool hasErrorMessage)
{
    // A running scan beats everything. For example, (false, true, false, true) gives failure,
    // (false, true, false, false) gives noResult, and any opportunity shows results even with an
    // error message.
    if (isLoading)
        return Area::loading;
    if (!hasInitialData)
        return Area::welcome;
    if (hasOpportunities)
        return Area::results;
    return hasErrorMessage ? Area::failure : Area::noResult;
}

void BuyingOpportunityInlineView::scheduleUpdate()
{
    m_batch->schedule();
}

void BuyingOpportunityInlineView::modelChanged()
{
    const BuyingOpportunityInlineDataModel &state = *m_dataModel;
    m_headerView->showState(state);
    const Area wanted = areaFor(state.isLoading(), state.hasInitialData(), !state.opportunities().empty(),
                                !state.errorMessage().isEmpty());
    // showArea fills the new area from the state, so nothing else is left to update.
    if (wanted != m_area) {
        showArea(wanted);
        return;
    }
    switch (m_area) {
    case Area::loading:
        m_loadingView->showState(state);
        break;
    case Area::welcome:
        m_welcomeView->setErrorMessage(state.errorMessage());
        break;
    case Area::results:
        // Compared first so an unchanged list is not handed to the list view again.
        if (m_listView->opportunities() != state.opportunities())
            m_listView->setOpportunities(state.opportunities());
        break;
    case Area::failure:
    case Area::noResult:
        break;
    }
}

void BuyingOpportunityInlineView::showArea(Area area)
{
    // Each area is made anew: the radar starts from its first frame, the list from its top.
    delete m_areaView;
    // Cleared together so the accessors return null for every area except the one made below.
    m_welcomeView = nullptr;
    m_loadingView = nullptr;
    m_messageView = nullptr;
    m_failureView = nullptr;
    m_listView = nullptr;
    m_area = area;
    const BuyingOpportunityInlineDataModel &state = *m_dataModel;

    switch (area) {
    case Area::welcome: {
        m_welcomeView = new BuyingOpportunityWelcomeView([this] { scan(); });
        m_welcomeView->setErrorMessage(state.errorMessage());
        m_areaView = m_welcomeView;
        break;
    }
    case Area::loading:
        m_loadingView = new BuyingOpportunityLoadingView;
        m_loadingView->showState(state);
        m_areaView = m_loadingView;
        break;
    case Area::failure: {
        // The failure card reuses the no-result symbol and texts, with the model's error message
        // added.
        m_failureView = new EmptyStateCard(kNoResultSymbol, kNoResultTitle, kNoResultText);
        m_failureView->setObjectName(QStringLiteral("errorView"));
        m_failureView->setErrorText(state.errorMessage());
        // The long failure texts wrap inside the screen's margins.
        const int inset = int(Spacing::xl);
        m_failureView->setContentsMargins(inset, inset, inset, inset);
        auto *rescan = new ProminentButton(QStringLiteral("重新扫描"));
        rescan->setObjectName(QStringLiteral("rescanButton"));
        connect(rescan, &QAbstractButton::clicked, this, [this] { scan(); });
        m_failureView->addControl(rescan);
        m_areaView = m_failureView;
        break;
    }
    case Area::noResult:
        m_messageView =
            new BuyingOpportunityMessageView(kNoResultSymbol, Colors::textSecondary(), kNoResultTitle, kNoResultText);
        m_messageView->setObjectName(QStringLiteral("emptyStateView"));
        m_areaView = m_messageView;
        break;
    case Area::results:
        m_listView = new OpportunitiesListView;
        m_areaView = m_listView;
        break;
    }
    // The layout is the QVBoxLayout made in the constructor; stretch 1 gives the area all the
    // height the fixed header leaves.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_areaView, 1);
    // Shown now rather than on the layout's next pass, so the area is on screen at once.
    m_areaView->show();
    if (m_listView)
        m_listView->setOpportunities(state.opportunities());
    // Also emitted by the constructor's first showArea, before any receiver can be connected.
    emit areaChanged(area);
}

void BuyingOpportunityInlineView::scan()
{
    m_dataModel->scanBuyingOpportunities();
}

void BuyingOpportunityInlineView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A minimised window shown again is no new appearance of the screen.
    if (!event->spontaneous())
        m_dataModel->checkInitialData();
}

void BuyingOpportunityInlineView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::background());
}
