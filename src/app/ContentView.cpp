/*
 * Lays out a window's root: the sidebar on the left, and a column of the top bar over a content
 * area that holds one screen at a time. The selected tab is the only state. setSelectedTab passes
 * it to the sidebar and the top bar, rebuilds the screen through the tab's entry factory, and then
 * emits selectedTabChanged. The sidebar's tabSelected signal feeds back into setSelectedTab.
 */
#include "ContentView.h"

#include "DataManager.h"
#include "SidebarView.h"
#include "TopNavigationBar.h"
#include "kit/DesignSystem.h"
#include "kit/CrossFade.h"
#include "kit/Motion.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// The content area keeps the background colour behind whatever screen it shows.
class ContentArea : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Fills the area so that no gap shows while a screen is swapped or faded.
        painter.fillRect(rect(), Colors::background());
    }
};

} // namespace

ContentView::ContentView(DataManager &dataManager, QWidget *parent)
    : QWidget(parent), m_dataManager(dataManager),
      m_sidebar(new SidebarView(m_selectedTab, dataManager.connectionMonitor())),
      m_topBar(new TopNavigationBar(m_selectedTab)), m_contentArea(new ContentArea),
      m_contentLayout(new QVBoxLayout(m_contentArea))
{
    setObjectName(QStringLiteral("contentView"));
    setMinimumSize(1000, 800);
    m_sidebar->setFixedWidth(kSidebarWidth);
    m_contentArea->setObjectName(QStringLiteral("contentArea"));
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_topBar);
    // Stretch 1 gives the content area the height left below the top bar; the column's stretch
    // gives it the width left beside the sidebar.
    column->addWidget(m_contentArea, 1);
    row->addLayout(column, 1);

    connect(m_sidebar, &SidebarView::tabSelected, this, &ContentView::setSelectedTab);
    // Builds the first screen; the view is not yet visible, so there is no fade.
    showScreen();
}

void ContentView::setSelectedTab(TabSelection tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    m_sidebar->setSelectedTab(tab);
    m_topBar->setSelectedTab(tab, isVisible());
    showScreen();
    emit selectedTabChanged(tab);
}

void ContentView::showScreen()
{
    // The old screen goes at once with the model it owns (only its look fades out); the new
    // one is built from scratch and fades in over it.
    const QPixmap oldLook = isVisible() ? CrossFade::lookOf(m_screen) : QPixmap();
    // m_screen is a QPointer, so it is null before the first screen and deleting it is then a
    // no-op.
    delete m_screen;
    // Each switch makes a new screen from the tab's entry, with the manager and the shared client.
    QWidget *screen = m_selectedTab.entry().make(ScreenContext{m_dataManager, m_dataManager.client()});
    m_screen = screen;
    m_contentLayout->addWidget(screen);
    if (!isVisible())
        return;
    CrossFade::fadeIn(screen, kSwitchMs, Motion::easeInOut());
    // The captured look fades out over the content area from its top-left corner while the new
    // screen fades in, both over kSwitchMs.
    CrossFade::fadeOut(m_contentArea, oldLook, QPoint(0, 0), kSwitchMs, Motion::easeInOut());
}

void ContentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::background());
}
