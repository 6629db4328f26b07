#pragma once

#include "TabSelection.h"

#include <QList>
#include <QWidget>

class ConnectionMonitor;
class ModernConnectionStatusView;
class SidebarItemView;

// The left column of the window: the logo and title, one row per tab, the connection card
// and the version. Clicking a row asks for its tab (tabSelected); the owner decides and
// tells the sidebar with setSelectedTab. Main thread.
class SidebarView : public QWidget
{
    Q_OBJECT

public:
    SidebarView(TabSelection selectedTab, ConnectionMonitor *connectionMonitor, QWidget *parent = nullptr);

    void setSelectedTab(TabSelection tab);
    TabSelection selectedTab() const { return m_selectedTab; }

    const QList<SidebarItemView *> &items() const { return m_items; }
    ModernConnectionStatusView *connectionCard() const { return m_connectionCard; }

signals:
    void tabSelected(TabSelection tab);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TabSelection m_selectedTab;
    QList<SidebarItemView *> m_items;
    ModernConnectionStatusView *m_connectionCard;
};
