#pragma once

#include "TabSelection.h"

#include <QPointer>
#include <QWidget>

class DataManager;
class QVBoxLayout;
class SidebarView;
class TopNavigationBar;

// The root of a window: the 280-point sidebar beside the top bar over the selected screen.
// Selecting another tab drops the shown screen and builds the new one, the old look fading
// out as the new screen fades in over 0.3 s; selecting the shown tab changes nothing. Main
// thread.
class ContentView : public QWidget
{
    Q_OBJECT

public:
    explicit ContentView(DataManager &dataManager, QWidget *parent = nullptr);

    TabSelection selectedTab() const { return m_selectedTab; }
    void setSelectedTab(TabSelection tab);

    QWidget *currentScreen() const { return m_screen; }
    SidebarView *sidebar() const { return m_sidebar; }
    TopNavigationBar *topBar() const { return m_topBar; }
    DataManager &dataManager() const { return m_dataManager; }

    static constexpr int kSidebarWidth = 280;
    // The switch between two screens, and the top bar's texts with it.
    static constexpr int kSwitchMs = 300;

signals:
    void selectedTabChanged(TabSelection tab);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showScreen();

    DataManager &m_dataManager;
    TabSelection m_selectedTab;
    SidebarView *m_sidebar;
    TopNavigationBar *m_topBar;
    QWidget *m_contentArea;
    QVBoxLayout *m_contentLayout;
    QPointer<QWidget> m_screen;
};
