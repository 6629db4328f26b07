#pragma once

#include <QWidget>

#include <functional>

class BuyingOpportunityInlineDataModel;
class BuyingOpportunityStatusBar;
class GradientScanButton;

// The screen's fixed header on the surface colour, over a faint cyan line: the title and the
// filter it applies, the "立即扫描" button (its press runs `onScanTapped`; disabled while a
// scan runs) and the status bar below them. Main thread.
class BuyingOpportunityHeaderView : public QWidget
{
    Q_OBJECT

public:
    explicit BuyingOpportunityHeaderView(std::function<void()> onScanTapped, QWidget *parent = nullptr);

    // Shows the model's state: the button's availability and the status bar.
    void showState(const BuyingOpportunityInlineDataModel &model);

    GradientScanButton *scanButton() const { return m_scanButton; }
    BuyingOpportunityStatusBar *statusBar() const { return m_statusBar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onScanTapped;
    GradientScanButton *m_scanButton;
    BuyingOpportunityStatusBar *m_statusBar;
};
