#pragma once

#include "TabSelection.h"

#include <QWidget>

class TextLabel;

// The bar above the selected screen: the tab's title over its description, and a fixed
// "实时" badge at the right that shows no state. A 1-point line marks its bottom edge.
// Main thread.
class TopNavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit TopNavigationBar(TabSelection selectedTab, QWidget *parent = nullptr);

    // Shows the tab's texts; `animated`: the old texts fade out as the new ones fade in.
    void setSelectedTab(TabSelection tab, bool animated = false);
    TabSelection selectedTab() const { return m_selectedTab; }

    static constexpr int kFadeMs = 300;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TabSelection m_selectedTab;
    TextLabel *m_title;
    TextLabel *m_subtitle;
    QWidget *m_texts;
};
