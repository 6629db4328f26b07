#include "ShellViewsEnvironment.h"
#include "support/QtTestRun.h"

#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/ModernConnectionStatusView.h"
#include "app/SidebarItemView.h"
#include "app/SidebarView.h"
#include "app/TopNavigationBar.h"
#include "app/VantorelApp.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QTest>

using namespace DesignSystem;

void SidebarTest::init()
{
    localExchange().clearFaults();
}

void SidebarTest::tabsHaveTheirTitlesIconsAndSubtitles_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("marketOverview") << QStringLiteral("marketOverview") << 0 << "市场全局" << "globe.americas.fill"
                                    << "全市场概览和高交易量合约分析";
    QTest::newRow("holdings") << QStringLiteral("holdings") << 1 << "大户持仓量" << "chart.bar.fill"
                              << "监控大户持仓和市场情绪";
    QTest::newRow("fundingRate") << QStringLiteral("fundingRate") << 2 << "资金费率异常" << "exclamationmark.triangle.fill"
                                 << "追踪异常资金费率以发现交易机会";
    QTest::newRow("buyingOpportunity") << QStringLiteral("buyingOpportunity") << 3 << "买入时机" << "arrow.up.circle.fill"
                                       << "扫描4h线StochRSI值低于10的买入时机";
    QTest::newRow("factorAnalysis") << QStringLiteral("factorAnalysis") << 4 << "因子分析" << "function"
                                    << "量化因子分析和策略回测";
    QTest::newRow("quantitativeAnalysis") << QStringLiteral("quantitativeAnalysis") << 5 << "量化分析"
                                          << "chart.line.uptrend.xyaxis" << "专业量化交易策略分析和回测";
    QTest::newRow("settings") << QStringLiteral("settings") << 6 << "设置" << "gearshape.fill" << "配置监控参数和首选项";
}

void SidebarTest::tabsHaveTheirTitlesIconsAndSubtitles()
{
    QFETCH(QString, tab);
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QString, icon);
    QFETCH(QString, subtitle);
    const TabSelection selection = TabSelection::named(tab.toStdString());
    QCOMPARE(selection.rawValue(), title);
    QCOMPARE(QString::fromLatin1(selection.icon().name().data(), qsizetype(selection.icon().name().size())), icon);
    QCOMPARE(selection.subtitle(), subtitle);
    QCOMPARE(TabSelection::allCases().at(size_t(position)), selection);
}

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
    QCOMPARE(items.size(), 7);
    int previousBottom = -1;
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->tab(), TabSelection::allCases().at(size_t(i)));
        QCOMPARE(items[i]->text(), TabSelection::allCases().at(size_t(i)).rawValue());
        // Rows stack downward 8 points apart, inset 16 from the sidebar's sides.
        if (previousBottom >= 0)
            QCOMPARE(items[i]->y() - previousBottom - 1, 8);
        previousBottom = items[i]->geometry().bottom();
        QCOMPARE(items[i]->x(), 16);
        QCOMPARE(items[i]->width(), 280 - 32);
    }
}

void SidebarTest::exactlyOneRowLooksSelected()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    const QList<SidebarItemView *> &items = window->sidebar()->items();
    for (SidebarItemView *clicked : items) {
        QTest::mouseClick(clicked, Qt::LeftButton);
        QCOMPARE(window->selectedTab(), clicked->tab());
        // The looks move over 0.2 s.
        QTRY_COMPARE(clicked->selection(), 1.0);
        for (SidebarItemView *item : items) {
            const bool selected = item == clicked;
            QCOMPARE(item->isSelected(), selected);
            QTRY_COMPARE(item->selection(), selected ? 1.0 : 0.0);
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
        QTest::mouseClick(window->sidebar()->items().at(int(i)), Qt::LeftButton);
        QCOMPARE(title->text(), tab.rawValue());
        QCOMPARE(subtitle->text(), tab.subtitle());
    }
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
    localExchange().setFault("/fapi/v1/ping", unavailable);
    monitor->manualCheck();
    QCOMPARE(badge->text(), QStringLiteral("实时"));
    QCOMPARE(badge->color(), Colors::success());
    QTRY_COMPARE(monitor->status(), ConnectionStatus::disconnected);
    QCOMPARE(badge->text(), QStringLiteral("实时"));
    QCOMPARE(badge->color(), Colors::success());
}

void SidebarTest::footerStaysAtTheBottom_data()
{
    QTest::addColumn<int>("height");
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
    QCOMPARE(footer.top(), card.bottom() + 1 + 16);
    QCOMPARE(sidebar->height() - (footer.bottom() + 1), 24);
    QCOMPARE(card.left(), 16);
    QCOMPARE(card.width(), 280 - 32);
}

VANTOREL_TEST(SidebarTest)
