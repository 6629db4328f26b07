/*
 * Tests the welcome view on its own, with a callback given at construction that the scan button
 * runs when pressed. Texts, the emblem size and the button's look are read through named children.
 * Clicks and enter and leave events go to the button's drawn rectangle. The hover animation is
 * awaited with QTRY_COMPARE until the scale settles.
 */
#include "MarketOverviewViewTests.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include "kit/CircleEmblem.h"
#include "kit/GradientScanButton.h"
#include "kit/TextLabel.h"
#include "screens/market_overview/MarketOverviewWelcomeView.h"

#include <QEnterEvent>
#include <QTest>

void MarketOverviewWelcomeViewTest::showsItsTexts()
{
    // An empty callback is enough when nothing is pressed.
    MarketOverviewWelcomeView view({});
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("welcomeTitle"))->text(), QStringLiteral("市场全局监控"));
    // The line always breaks after the gainers list's name.
    QCOMPARE(view.findChild<TextLabel *>(QStringLiteral("welcomeDescription"))->text(),
             QStringLiteral("监控高交易量合约、当日涨幅榜\n和市场涨跌统计"));
    QCOMPARE(view.scanButton()->text(), QStringLiteral("立即扫描"));
    QVERIFY(view.scanButton()->look().continuousCorners);
    QCOMPARE(view.findChild<CircleEmblem *>(QStringLiteral("welcomeEmblem"))->size(), QSize(120, 120));
}

void MarketOverviewWelcomeViewTest::pressingTheButtonRunsTheAction()
{
    int presses = 0;
    MarketOverviewWelcomeView view([&presses] { ++presses; });
    // Resized and exposed so the button has its real geometry before any click.
    view.resize(900, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    GradientScanButton *button = view.scanButton();

    QTest::mouseClick(button, Qt::LeftButton, {}, button->buttonRect().center().toPoint());
    // Each click inside the shape runs the callback once: one click gives 1 and two clicks give 2.
    QCOMPARE(presses, 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->buttonRect().center().toPoint());
    QCOMPARE(presses, 2);
    // The corner outside the rounded shape is not the button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(presses, 2);
}

void MarketOverviewWelcomeViewTest::hoverGrowsTheButtonWithoutMovingItsNeighbours()
{
    MarketOverviewWelcomeView view({});
    view.resize(900, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    GradientScanButton *button = view.scanButton();
    auto *title = view.findChild<TextLabel *>(QStringLiteral("welcomeTitle"));
    const QRect buttonGeometry = button->geometry();
    const QRect titleGeometry = title->geometry();
    QVERIFY(!view.isHovered());
    QCOMPARE(button->scale(), 1.0);

    const QPointF centre = button->buttonRect().center();
    // The enter event gives the same centre in button, view and global coordinates and is sent
    // directly, so no real cursor is needed.
    QEnterEvent enter(centre, button->mapTo(&view, centre), button->mapToGlobal(centre));
    QCoreApplication::sendEvent(button, &enter);
    QVERIFY(view.isHovered());
    // The scale animates up to the welcome look's hoverScale while the button's and title's
    // geometry stay as before, so the growth is drawn, not laid out.
    QTRY_COMPARE(button->scale(), GradientScanButton::Look::welcome().hoverScale);
    QCOMPARE(button->geometry(), buttonGeometry);
    QCOMPARE(title->geometry(), titleGeometry);
    // The grown button still fits the widget.
    const QSizeF grown = button->buttonRect().size() * GradientScanButton::Look::welcome().hoverScale;
    QVERIFY(grown.width() <= button->width() && grown.height() <= button->height());

    // A plain Leave event ends the hover, and the scale animates back to 1.0.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    QVERIFY(!view.isHovered());
    QTRY_COMPARE(button->scale(), 1.0);
    QCOMPARE(button->geometry(), buttonGeometry);
}

VANTOREL_TEST(MarketOverviewWelcomeViewTest)
