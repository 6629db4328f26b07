#pragma once

#include <QWidget>

class BuyingOpportunityInlineDataModel;
class LoadingIndicatorView;
class SymbolImage;
class TextLabel;

// The header's status row: while a scan runs a spinner, "扫描中：" with the symbol being
// scanned and the (scanned/total) count; otherwise the time of the last completed scan, if
// any; and at the right "找到 N 个机会" while the list holds matches. Nothing at all before
// the first scan (a row of no height). Main thread.
class BuyingOpportunityStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit BuyingOpportunityStatusBar(QWidget *parent = nullptr);

    // Shows the model's progress fields, last update and match count as they are now.
    void showState(const BuyingOpportunityInlineDataModel &model);

private:
    QWidget *m_scanning;
    LoadingIndicatorView *m_spinner;
    TextLabel *m_currentSymbol;
    TextLabel *m_progress;
    QWidget *m_updated;
    TextLabel *m_lastUpdate;
    QWidget *m_found;
    TextLabel *m_count;
};
