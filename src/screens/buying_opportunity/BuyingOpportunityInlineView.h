#pragma once

#include <QWidget>

#include <memory>

class BatchedUpdate;
class EmptyStateCard;
class BuyingOpportunityHeaderView;
class BuyingOpportunityInlineDataModel;
class BuyingOpportunityLoadingView;
class BuyingOpportunityMessageView;
class BuyingOpportunityWelcomeView;
class OpportunitiesListView;

// The buying-opportunity tab: a fixed header with its scan button and status bar above one
// area, chosen by the model's state alone: the loading view while any scan runs, else the
// outcome of the last completed scan (the result cards, the no-result message, or the
// scan screens' failed state with a button that scans again), else the welcome view, which also tells of a first scan's failure. Owns
// its model, made with the screen and released with it (a running scan ends at the next
// contract). Main thread.
class BuyingOpportunityInlineView : public QWidget
{
    Q_OBJECT

public:
    enum class Area { welcome, loading, failure, noResult, results };
    Q_ENUM(Area)

    // The screen owns `model`.
    explicit BuyingOpportunityInlineView(std::shared_ptr<BuyingOpportunityInlineDataModel> model,
                                         QWidget *parent = nullptr);
    ~BuyingOpportunityInlineView() override;

    // The area the model's state calls for.
    static Area areaFor(bool isLoading, bool hasInitialData, bool hasOpportunities, bool hasErrorMessage);

    Area area() const { return m_area; }
    const std::shared_ptr<BuyingOpportunityInlineDataModel> &dataModel() const { return m_dataModel; }

    BuyingOpportunityHeaderView *headerView() const { return m_headerView; }
    // The widgets of the shown area; null while another area is shown.
    BuyingOpportunityWelcomeView *welcomeView() const { return m_welcomeView; }
    BuyingOpportunityLoadingView *loadingView() const { return m_loadingView; }
    BuyingOpportunityMessageView *messageView() const { return m_messageView; }
    EmptyStateCard *failureView() const { return m_failureView; }
    OpportunitiesListView *opportunitiesListView() const { return m_listView; }

signals:
    // Another area has replaced the shown one.
    void areaChanged(BuyingOpportunityInlineView::Area area);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleUpdate();
    void modelChanged();
    void showArea(Area area);
    void scan();

    std::shared_ptr<BuyingOpportunityInlineDataModel> m_dataModel;
    BuyingOpportunityHeaderView *m_headerView;
    Area m_area = Area::welcome;
    QWidget *m_areaView = nullptr;
    BuyingOpportunityWelcomeView *m_welcomeView = nullptr;
    BuyingOpportunityLoadingView *m_loadingView = nullptr;
    BuyingOpportunityMessageView *m_messageView = nullptr;
    EmptyStateCard *m_failureView = nullptr;
    OpportunitiesListView *m_listView = nullptr;
    BatchedUpdate *m_batch = nullptr;
};
