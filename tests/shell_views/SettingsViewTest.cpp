/*
 * Tests the settings screen through its public accessors. Some tests use a bare SettingsView and
 * others use a full VantorelApp window, reached by selecting the settings tab. init clears every
 * fault of the local exchange, so each test starts with normal replies. The switch tests check the
 * start values, check that a rebuilt screen forgets flipped switches, and check that flipping a
 * switch reaches neither the data manager nor the exchange. The layout tests check the about card
 * and the scroll margins, and the slider tests, fed by their _data tables, check value formatting
 * and range clamping.
 */
#include "ShellViewsEnvironment.h"
#include "support/QtTestRun.h"

#include "screens/settings/AppInfo.h"
#include "app/ContentView.h"
#include "app/DataManager.h"
#include "screens/settings/SettingsCategoryView.h"
#include "screens/settings/SettingsInfoRow.h"
#include "screens/settings/SettingsSliderView.h"
#include "screens/settings/SettingsToggleView.h"
#include "screens/settings/SettingsView.h"
#include "app/VantorelApp.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"
#include "kit/ToggleSwitch.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

void SettingsViewTest::init()
{
    localExchange().clearFaults();
}

// Both the view's flags and the toggles' own on state are checked, so the screen's values and the
// drawn switches agree; each switch also has its own tint, primary for notifications and warning
// for sound.
void SettingsViewTest::freshScreenHasNotificationsOnAndSoundOff()
{
    SettingsView view;
    QVERIFY(view.enableNotifications());
    QVERIFY(!view.enableSoundAlerts());
    QVERIFY(view.notificationsToggle()->isOn());
    QVERIFY(!view.soundAlertsToggle()->isOn());
    QCOMPARE(view.notificationsToggle()->toggle()->tint(), DesignSystem::Colors::primary());
    QCOMPARE(view.soundAlertsToggle()->toggle()->tint(), DesignSystem::Colors::warning());
}

// Both switches are flipped on the shown screen, then another tab is selected and settings is
// selected again, which builds a fresh screen whose switches are back at their defaults.
void SettingsViewTest::switchesStartAfreshOnReturn()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    window->setSelectedTab(TabSelection::named("settings"));
    auto *settings = qobject_cast<SettingsView *>(window->currentScreen());
    QVERIFY(settings);
    QTest::mouseClick(settings->soundAlertsToggle()->toggle(), Qt::LeftButton);
    QVERIFY(settings->enableSoundAlerts());
    QTest::mouseClick(settings->notificationsToggle()->toggle(), Qt::LeftButton);
    QVERIFY(!settings->enableNotifications());

    window->setSelectedTab(TabSelection::named("holdings"));
    window->setSelectedTab(TabSelection::named("settings"));
    // The screen is fetched again after returning, because the earlier pointer belongs to the
    // screen that was replaced.
    settings = qobject_cast<SettingsView *>(window->currentScreen());
    QVERIFY(settings);
    QVERIFY(!settings->enableSoundAlerts());
    QVERIFY(settings->enableNotifications());
    QVERIFY(!settings->soundAlertsToggle()->isOn());
}

void SettingsViewTest::flippingASwitchChangesNothingElse()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    window->show();
    // Waits for the first connection check to finish, so its requests and change signals cannot
    // fall inside the window that is measured below.
    QTRY_COMPARE(app.dataManager().connectionMonitor()->status(), ConnectionStatus::connected);
    window->setSelectedTab(TabSelection::named("settings"));
    auto *settings = qobject_cast<SettingsView *>(window->currentScreen());
    // Earlier requests are forgotten, so the count below covers only the two clicks.
    localExchange().clearRequests();
    QSignalSpy changes(&app.dataManager(), &DataManager::changed);
    QTest::mouseClick(settings->soundAlertsToggle()->toggle(), Qt::LeftButton);
    QTest::mouseClick(settings->notificationsToggle()->toggle(), Qt::LeftButton);
    // Queued work runs before counting, so a change or request that was deferred by the clicks
    // would still be caught.
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(localExchange().requests().size(), size_t(0));
    // The same screen object is still current, so the clicks rebuilt nothing.
    QCOMPARE(window->currentScreen(), settings);
}

void SettingsViewTest::aboutCardListsItsFiveLines()
{
    SettingsView view;
    view.resize(720, 800);
    view.show();
    const QStringList labels = {QStringLiteral("版本"), QStringLiteral("构建"), QStringLiteral("数据来源"),
                                QStringLiteral("更新频率"), QStringLiteral("开发者")};
    // The values are index-aligned with the labels and with infoRows(); the last value comes from
    // AppInfo instead of being written here.
    const QStringList values = {QStringLiteral("1.0.0"), QStringLiteral("2025-2026.01"), QStringLiteral("Binance API"),
                                QStringLiteral("实时"), QString::fromUtf8(AppInfo::kMakerWebAddress)};
    QCOMPARE(view.infoRows().size(), 5);
    for (int i = 0; i < 5; ++i) {
        SettingsInfoRow *row = view.infoRows().at(i);
        QCOMPARE(row->label(), labels.at(i));
        QCOMPARE(row->value(), values.at(i));
        // The value sits at the row's trailing edge.
        QCOMPARE(row->valueLabel()->geometry().right(), row->rect().right());
        // Each row sits strictly below the one before it, so the five lines stack from top to
        // bottom in this order.
        if (i > 0)
            QVERIFY(row->y() > view.infoRows().at(i - 1)->y());
    }
    const QList<SettingsCategoryView *> cards = view.findChildren<SettingsCategoryView *>();
    // Exactly two category cards are expected, and the test expects them in this order: the card
    // with the bell icon first, then the card with the info icon.
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards.at(0)->title(), QStringLiteral("通知和提醒"));
    QCOMPARE(cards.at(0)->icon(), SymbolName("bell.circle.fill"));
    QCOMPARE(cards.at(1)->title(), QStringLiteral("关于"));
    QCOMPARE(cards.at(1)->icon(), SymbolName("info.circle.fill"));
}

void SettingsViewTest::narrowWindowKeepsMarginsAndScrolls()
{
    VantorelApp app(testAppOptions());
    ContentView *window = app.openWindow();
    // At 1000 by 800 the window's settings content is taller than its viewport, so it must scroll.
    window->resize(1000, 800);
    window->show();
    window->setSelectedTab(TabSelection::named("settings"));
    auto *settings = qobject_cast<SettingsView *>(window->currentScreen());
    QVERIFY(settings);
    QWidget *viewport = settings->scrollArea()->viewport();
    const QList<SettingsCategoryView *> cards = settings->findChildren<SettingsCategoryView *>();
    // The scroll bar comes once the content has been laid out, and the content then narrows.
    QTRY_VERIFY(settings->scrollArea()->verticalScrollBar()->isVisible());
    // Once the scroll bar takes its room, the content widget narrows to the viewport's width.
    QTRY_COMPARE(settings->scrollArea()->widget()->width(), viewport->width());
    for (SettingsCategoryView *card : cards) {
        const QRect inViewport(card->mapTo(viewport, QPoint(0, 0)), card->size());
        QCOMPARE(inViewport.left(), 32);
        // QRect::right() is the last pixel column, so right()+1 is the exclusive edge. With a
        // viewport 900 wide, a card at left 32 and width 836 ends at 867, and 900-868 leaves the
        // same gap of 32 on the right.
        QCOMPARE(viewport->width() - (inViewport.right() + 1), 32);
    }
    // The first card starts 24 below the top of the scrolled content.
    QCOMPARE(cards.at(0)->mapTo(settings->scrollArea()->widget(), QPoint(0, 0)).y(), 24);
    // A positive maximum shows that there is content left to scroll to.
    QTRY_VERIFY(settings->scrollArea()->verticalScrollBar()->maximum() > 0);
}

void SettingsViewTest::formatValue_data()
{
    // The rows pin the rule. A step of 1 or more gives no decimals, and anything below 1,
    // including 0 and negative steps, gives one decimal, rounded. For example, 2.26 with step 0.5
    // shows 2.3, 2.4 with step 1 shows 2, and a whole 3.0 with step 0.1 keeps its 3.0.
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("step below 1: one decimal") << 0.5 << 2.26 << "2.3";
    QTest::newRow("step of exactly 1: no decimals") << 1.0 << 2.4 << "2";
    QTest::newRow("step above 1") << 5.0 << 15.0 << "15";
    QTest::newRow("small step, whole value") << 0.1 << 3.0 << "3.0";
    QTest::newRow("step 0: one decimal") << 0.0 << 2.26 << "2.3";
    QTest::newRow("negative step: one decimal") << -2.0 << 2.26 << "2.3";
    QTest::newRow("negative") << 0.5 << -1.26 << "-1.3";
    QTest::newRow("large") << 10.0 << 123456.0 << "123456";
}

void SettingsViewTest::formatValue()
{
    QFETCH(double, step);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(SettingsSliderView::formatValue(value, step), text);
    // The badge formats with the step it was given, whatever that step is.
    SettingsSliderView slider(QStringLiteral("刷新间隔"), QStringLiteral("秒"), value, -1000000, 1000000, step,
                              QStringLiteral("秒"), DesignSystem::Colors::primary());
    // The badge is the formatted value, a space and the slider's last string argument. The range
    // of ±1000000 keeps every row's value, up to 123456, from being clamped before it is
    // formatted.
    QCOMPARE(slider.badgeText(), text + QStringLiteral(" 秒"));
}

void SettingsViewTest::sliderStaysInsideItsRange_data()
{
    // The columns hold the range, the step, the value given at construction, the value shown
    // first, and the value and badge at the slider's last position. From 0 to 10 with step 4 the
    // positions are 0, 4 and 8, so the end is 8 and not 10, while step 2.5 reaches 10. From 2 to
    // 10 with step 4 they are 2, 6 and 10. A start outside the range clamps to the nearer end, so
    // 50 shows 10 and -3 shows the minimum 2.
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("shownFirst");
    QTest::addColumn<double>("atEnd");
    QTest::addColumn<QString>("endBadge");
    QTest::newRow("step does not divide the range") << 0.0 << 10.0 << 4.0 << 5.0 << 5.0 << 8.0 << "8 x";
    QTest::newRow("step divides the range") << 0.0 << 10.0 << 2.5 << 5.0 << 5.0 << 10.0 << "10 x";
    QTest::newRow("tenths meet the end") << 0.0 << 1.0 << 0.1 << 0.3 << 0.3 << 1.0 << "1.0 x";
    QTest::newRow("step 0 moves smoothly") << 1.0 << 3.0 << 0.0 << 2.26 << 2.26 << 3.0 << "3.0 x";
    QTest::newRow("value above the range") << 0.0 << 10.0 << 4.0 << 50.0 << 10.0 << 8.0 << "8 x";
    QTest::newRow("value below the range") << 2.0 << 10.0 << 4.0 << -3.0 << 2.0 << 10.0 << "10 x";
}

void SettingsViewTest::sliderStaysInsideItsRange()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, initial);
    QFETCH(double, shownFirst);
    QFETCH(double, atEnd);
    QFETCH(QString, endBadge);
    SettingsSliderView view(QStringLiteral("t"), QStringLiteral("s"), initial, minimum, maximum, step,
                            QStringLiteral("x"), DesignSystem::Colors::primary());
    // Construction clamps the initial value but does not snap it to the step, so 5 with step 4
    // still shows 5, and 2.26 with step 0 shows 2.26.
    QCOMPARE(view.value(), shownFirst);
    auto *slider = view.findChild<QSlider *>();
    QVERIFY(slider);
    std::vector<double> seen;
    // Records every value that is emitted while the inner QSlider is swept through each of its
    // integer positions, so no intermediate value can escape the range check.
    connect(&view, &SettingsSliderView::valueChanged, this, [&](double value) { seen.push_back(value); });
    for (int position = slider->minimum(); position <= slider->maximum(); ++position)
        slider->setValue(position);
    slider->setValue(slider->minimum());
    for (double value : seen)
        QVERIFY2(value >= minimum && value <= maximum, QByteArray::number(value));
    // Back at the first position, the value must equal the minimum exactly.
    QCOMPARE(view.value(), minimum);
    slider->setValue(slider->maximum());
    // The end value is compared fuzzily because stepping may leave floating-point error. Both
    // sides get 1 added, because qFuzzyCompare cannot compare against zero.
    QVERIFY(qFuzzyCompare(1 + view.value(), 1 + atEnd));
    QCOMPARE(view.badgeText(), endBadge);
}

VANTOREL_TEST(SettingsViewTest)
