/*
 * Tests the sidebar, the top bar and the tab list that they both follow. TabSelection is first
 * compared with ScreenRegistry::entries() without any window. The other tests check a full
 * VantorelApp window's rows, selection looks, titles, live badge and footer layout. Those apps get
 * testAppOptions(), so faults set on localExchange() decide the outcome of their connection
 * checks. The layout numbers expect a sidebar 280 wide with an inset of 16 on each side.
 */
#include "ShellViewsEnvironment.h"
#include "support/QtTestRun.h"

#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/ModernConnectionStatusView.h"
#include "app/ScreenRegistry.h"
#include "app/SidebarItemView.h"
#include "app/SidebarView.h"
#include "app/TopNavigationBar.h"
#include "app/VantorelApp.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QTest>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

using namespace DesignSystem;

void SidebarTest::init()
{
    localExchange().clearFaults();
}

void SidebarTest::tabsAreTheRegistryEntriesInOrder()
{
    // TabSelection::allCases() must mirror the registry one to one and in order, field by field.
    const std::span<const ScreenEntry> entries = ScreenRegistry::entries();
    const std::vector<TabSelection> &tabs = TabSelection::allCases();
    QCOMPARE(tabs.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ScreenEntry &entry = entries[i];
        const TabSelection tab = tabs[i];
        QCOMPARE(tab.id(), std::string_view(entry.id));
        QCOMPARE(tab.rawValue(), QString::fromUtf16(entry.title));
        QVERIFY(tab.icon() == entry.icon);
        QCOMPARE(tab.subtitle(), QString::fromUtf16(entry.subtitle));
        // Ids and titles are unique: each finds this tab and no other.
        QCOMPARE(TabSelection::withId(entry.id), std::optional<TabSelection>(tab));
        QCOMPARE(TabSelection::fromRawValue(tab.rawValue()), std::optional<TabSelection>(tab));
    }
}

// Lookup by title is exact, so a trailing space, the tab's id instead of its title, and an empty
// string each find no tab.
void SidebarTest::rawValueMatchesOnlyExactTitles()
{
    QCOMPARE(TabSelection::fromRawValue(QStringLiteral("设置")), std::optional<TabSelection>(TabSelection::named("settings")));
    QVERIFY(!TabSelection::fromRawValue(QStringLiteral("设置 ")).has_value());
    QVERIFY(!TabSelection::fromRawValue(QStringLiteral("settings")).has_value());
    QVERIFY(!TabSelection::fromRawValue(QString()).has_value());
}

void SidebarTest::rowsFollowTheTabsInOrder()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    const QList<SidebarItemView *> &items = window->sidebar()->items();
    QCOMPARE(size_t(items.size()), ScreenRegistry::entries().size());
    int previousBottom = -1;
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->tab(), TabSelection::allCases().at(size_t(i)));
        QCOMPARE(items[i]->text(), TabSelection::allCases().at(size_t(i)).rawValue());
        // Rows stack downward 8 points apart, inset 16 from the sidebar's sides.
        if (previousBottom >= 0)
            QCOMPARE(items[i]->y() - previousBottom - 1, 8);
        previousBottom = items[i]->geometry().bottom();
        QCOMPARE(items[i]->x(), 16);
        // 280 minus 16 on each side leaves 248.
        QCOMPARE(items[i]->width(), 280 - 32);
    }
}

void SidebarTest::exactlyOneRowLooksSelected()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    const QList<SidebarItemView *> &items = window->sidebar()->items();
    // Each row is clicked in turn, so every row is the selected one once, and the row selected
    // before it must lose that look.
    for (SidebarItemView *clicked : items) {
        QTest::mouseClick(clicked, Qt::LeftButton);
        QCOMPARE(window->selectedTab(), clicked->tab());
        // The looks move over 0.2 s.
        QTRY_COMPARE(clicked->selection(), 1.0);
        for (SidebarItemView *item : items) {
            const bool selected = item == clicked;
            QCOMPARE(item->isSelected(), selected);
            // QTRY waits here because the row that was selected before is still animating toward 0
            // when the clicked row reaches 1.
            QTRY_COMPARE(item->selection(), selected ? 1.0 : 0.0);
            // Colors are compared after that row's animation has settled, so these are its end
            // colors; only the selected row has a white symbol.
            QCOMPARE(item->titleColor(), selected ? Colors::textPrimary() : Colors::textSecondary());
            QCOMPARE(item->symbolColor(), selected ? QColor(Qt::white) : Colors::textSecondary());
        }
    }
}

void SidebarTest::topBarFollowsTheTab()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    auto *title = window->topBar()->findChild<TextLabel *>(QStringLiteral("topBarTitle"));
    auto *subtitle = window->topBar()->findChild<TextLabel *>(QStringLiteral("topBarSubtitle"));
    QCOMPARE(title->font().pixelSize(), 28);
    QCOMPARE(title->color(), Colors::textPrimary());
    QCOMPARE(subtitle->font().pixelSize(), 16);
    QCOMPARE(subtitle->color(), Colors::textSecondary());
    const std::vector<TabSelection> &tabs = TabSelection::allCases();
    for (size_t i = 0; i < tabs.size(); ++i) {
        const TabSelection tab = tabs[i];
        // The top bar updates within the click itself, so the texts are compared with no wait.
        QTest::mouseClick(window->sidebar()->items().at(int(i)), Qt::LeftButton);
        QCOMPARE(title->text(), tab.rawValue());
        QCOMPARE(subtitle->text(), tab.subtitle());
    }
    // The loop ends on the last tab, the settings tab, whose exact title and subtitle are also
    // checked as literal text.
    QCOMPARE(title->text(), QStringLiteral("设置"));
    QCOMPARE(subtitle->text(), QStringLiteral("配置监控参数和首选项"));
}

void SidebarTest::liveBadgeIgnoresTheConnection()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    auto *badge = window->topBar()->findChild<TextLabel *>(QStringLiteral("liveBadgeText"));
    QVERIFY(badge);
    ConnectionMonitor *monitor = app.dataManager().connectionMonitor();
    LocalExchange::Fault unavailable;
    unavailable.status = 503;
    // The ping path now answers 503, so the manual check ends in the disconnected state.
    localExchange().setFault("/fapi/v1/ping", unavailable);
    monitor->manualCheck();
    // The badge is checked both before and after the status settles, which shows that it never
    // follows the connection.
    QCOMPARE(badge->text(), QStringLiteral("实时"));
    QCOMPARE(badge->color(), Colors::success());
    QTRY_COMPARE(monitor->status(), ConnectionStatus::disconnected);
    QCOMPARE(badge->text(), QStringLiteral("实时"));
    QCOMPARE(badge->color(), Colors::success());
}

void SidebarTest::footerStaysAtTheBottom_data()
{
    QTest::addColumn<int>("height");
    // The two heights test the minimum window height and a tall one, showing that the footer
    // follows the sidebar's bottom edge as the window grows.
    QTest::newRow("minimum") << 800;
    QTest::newRow("tall") << 1400;
}

void SidebarTest::footerStaysAtTheBottom()
{
    QFETCH(int, height);
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->resize(1200, height);
    window->show();
    SidebarView *sidebar = window->sidebar();
    auto *version = sidebar->findChild<TextLabel *>(QStringLiteral("sidebarVersion"));
    QVERIFY(version);
    QCOMPARE(version->text(), QStringLiteral("版本 1.0.0"));
    QCOMPARE(version->color(), Colors::textTertiary());
    const QRect card = sidebar->connectionCard()->geometry();
    const QRect footer = version->geometry();
    // The footer starts 16 below the card's exclusive bottom edge and ends 24 above the sidebar's
    // bottom, at either height.
    QCOMPARE(footer.top(), card.bottom() + 1 + 16);
    QCOMPARE(sidebar->height() - (footer.bottom() + 1), 24);
    QCOMPARE(card.left(), 16);
    QCOMPARE(card.width(), 280 - 32);
}

VANTOREL_TEST(SidebarTest)
