#pragma once

#include <QWidget>

#include <functional>

class GradientScanButton;
class QSpacerItem;
class QVBoxLayout;
class TextLabel;

// What the screen shows before a scan has completed: the emblem, "发现买入时机" with its
// description, three feature rows and the "开始扫描买入时机" button, whose press runs
// `onScanTapped`; at most 600 wide, centred in the view. A first scan that failed leaves its
// failure text on one line in the error colour above the button, in the gap the button keeps
// from the rows, narrowed for it. Where the view is too short for it all, the part above the
// failure line scrolls, so the line and the button always stay whole in view. Main thread.
class BuyingOpportunityWelcomeView : public QWidget
{
    Q_OBJECT

public:
    explicit BuyingOpportunityWelcomeView(std::function<void()> onScanTapped, QWidget *parent = nullptr);

    // The failure to show above the button; empty shows none.
    void setErrorMessage(const QString &message);

    GradientScanButton *scanButton() const { return m_scanButton; }

private:
    std::function<void()> m_onScanTapped;
    TextLabel *m_error;
    GradientScanButton *m_scanButton;
    QVBoxLayout *m_centre;
    QSpacerItem *m_gap;         // between the rows and the button (or the failure line)
    QVBoxLayout *m_actionColumn; // the failure line above the button
};
