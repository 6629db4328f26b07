#include "ConnectionCardTest.h"
#include "ShellViewsEnvironment.h"
#include "support/QtTestRun.h"

#include "runtime/ConnectionMonitor.h"
#include "app/ConnectionStatusView.h"
#include "app/VantorelApp.h"
#include "runtime/ModelTask.h"
#include "app/ModernConnectionStatusView.h"
#include "kit/DesignSystem.h"
#include "kit/SymbolButton.h"
#include "support/ModelWaits.h"
#include "support/SteppedAnimationClock.h"
#include "client/BinanceAPI.h"
#include "screens/funding_rate/FundingRateDataModel.h"

#include <QSignalSpy>

#include <QEnterEvent>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using namespace DesignSystem;
using namespace std::chrono_literals;

namespace {

const std::string kPing = "/fapi/v1/ping";

std::shared_ptr<ConnectionMonitor> makeMonitor(std::chrono::milliseconds interval = 1h)
{
    ConnectionMonitor::Options options;
    options.client = testClient();
    options.checkInterval = interval;
    return vantorel::makeModel<ConnectionMonitor>(options);
}

enum class Ping { answered, unavailable, dropped, silent };

void setPing(Ping ping)
{
    localExchange().clearFaults();
    LocalExchange::Fault fault;
    switch (ping) {
    case Ping::answered:
        return;
    case Ping::unavailable:
        fault.status = 503;
        break;
    case Ping::dropped:
        fault.drop = true;
        break;
    case Ping::silent:
        fault.silent = true;
        break;
    }
    localExchange().setFault(kPing, fault);
}

// A monitor of the local exchange and its card, shown at the sidebar's size.
struct ShownCard
{
    explicit ShownCard(std::chrono::milliseconds interval = 1h)
        : monitor(makeMonitor(interval)), card(*new ModernConnectionStatusView(monitor.get(), &host))
    {
        host.resize(248, 120);
        host.show();
    }

    std::shared_ptr<ConnectionMonitor> monitor;
    QWidget host;
    ModernConnectionStatusView &card;
};

// Runs a funding-rate scan of `exchange` to its end; its failure, if any.
QString failureOfScan(LocalExchange &exchange)
{
    FundingRateDataModel::Options options;
    options.client = std::make_shared<BinanceAPI>(exchange.baseURL());
    options.refreshInterval = 1h;
    std::shared_ptr<FundingRateDataModel> scan = vantorel::makeModel<FundingRateDataModel>(options);
    QSignalSpy ended(scan.get(), &FundingRateDataModel::scanEnded);
    scan->scanFundingRates();
    return ended.wait(vantorel::test::kScanTimeoutMs) ? scan->errorMessage() : QStringLiteral("no end");
}

} // namespace

Q_DECLARE_METATYPE(Ping)
Q_DECLARE_METATYPE(ConnectionStatus)

void ConnectionCardTest::init()
{
    localExchange().clearFaults();
    localExchange().clearRequests();
}

void ConnectionCardTest::cleanup()
{
    // Releases held pings so no check outlives its test.
    localExchange().clearFaults();
}

void ConnectionCardTest::cardFollowsTheMonitor_data()
{
    QTest::addColumn<Ping>("ping");
    QTest::addColumn<ConnectionStatus>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("refreshEnabled");
    QTest::newRow("reachable") << Ping::answered << ConnectionStatus::connected << "已连接" << "实时数据可用"
                               << Colors::success() << true;
    QTest::newRow("503") << Ping::unavailable << ConnectionStatus::disconnected << "未连接" << "请检查网络连接"
                         << Colors::error() << true;
    QTest::newRow("connection dropped") << Ping::dropped << ConnectionStatus::disconnected << "未连接"
                                        << "请检查网络连接" << Colors::error() << true;
    QTest::newRow("no answer yet") << Ping::silent << ConnectionStatus::checking << "检查中..." << "验证连接中"
                                   << Colors::warning() << false;
}

void ConnectionCardTest::cardFollowsTheMonitor()
{
    QFETCH(Ping, ping);
    QFETCH(ConnectionStatus, status);
    QFETCH(QString, text);
    QFETCH(QString, description);
    QFETCH(QColor, color);
    QFETCH(bool, refreshEnabled);

    // The card starts in the monitor's state before the first answer: checking.
    ShownCard shown;
    std::shared_ptr<ConnectionMonitor> &monitor = shown.monitor;
    ModernConnectionStatusView &card = shown.card;
    QCOMPARE(card.shownStatus(), ConnectionStatus::checking);
    QVERIFY(card.isArcShown());
    QVERIFY(!card.isRefreshEnabled());
    QVERIFY(card.pulseAnimation());
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);

    setPing(ping);
    monitor->manualCheck();
    QTRY_COMPARE(monitor->status(), status);
    if (status == ConnectionStatus::checking)
        QTRY_COMPARE(localExchange().requestCount(kPing), 2);
    QCOMPARE(card.shownStatus(), status);
    QCOMPARE(card.shownText(), text);
    QCOMPARE(card.shownDescription(), description);
    QCOMPARE(card.targetColor(), color);
    QTRY_COMPARE(card.currentColor(), color);
    QCOMPARE(card.isRefreshEnabled(), refreshEnabled);
    QCOMPARE(card.isArcShown(), status == ConnectionStatus::checking);
    QTRY_COMPARE(card.arcOpacity(), status == ConnectionStatus::checking ? 1.0 : 0.0);
    // The halo breathes between 20 and 24 points while the card is shown.
    QTRY_VERIFY(card.haloDiameter() > 21.0);
    QVERIFY(card.haloDiameter() <= 24.0);
}

void ConnectionCardTest::refreshStartsACheckAtOnce()
{
    ShownCard shown;
    ModernConnectionStatusView &card = shown.card;
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    auto *button = card.findChild<SymbolButton *>(QStringLiteral("connectionRefreshButton"));
    QVERIFY(button);
    QVERIFY(button->isEnabled());

    setPing(Ping::silent);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(card.shownStatus(), ConnectionStatus::checking);
    QVERIFY(!button->isEnabled());
    QTRY_COMPARE(localExchange().requestCount(kPing), 2);

    setPing(Ping::answered);
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    QVERIFY(button->isEnabled());
}

void ConnectionCardTest::runThatFindsTheExchangeGoneChecksAtOnce()
{
    // No timed check comes within the test: only the scan's news can start one.
    ShownCard shown;
    ModernConnectionStatusView &card = shown.card;
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);

    // A scan of another exchange that loses it leaves this card alone.
    LocalExchange::Fault gone;
    gone.drop = true;
    LocalExchange other;
    other.setFault("*", gone);
    QCOMPARE(failureOfScan(other), QStringLiteral("错误: The network connection was lost."));

    // A scan of this exchange that finds it gone has it checked at once.
    localExchange().setFault("*", gone);
    QCOMPARE(failureOfScan(localExchange()), QStringLiteral("错误: The network connection was lost."));
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::disconnected);
    QCOMPARE(card.shownText(), QStringLiteral("未连接"));
    QCOMPARE(localExchange().requestCount(kPing), 2);
    QCOMPARE(other.requestCount(kPing), 0);
    WAIT_FOR_WORKERS();
}

void ConnectionCardTest::disabledRefreshStartsNoCheck()
{
    ShownCard shown;
    std::shared_ptr<ConnectionMonitor> &monitor = shown.monitor;
    ModernConnectionStatusView &card = shown.card;
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    setPing(Ping::silent);
    monitor->manualCheck();
    QTRY_COMPARE(localExchange().requestCount(kPing), 2);
    auto *button = card.findChild<SymbolButton *>(QStringLiteral("connectionRefreshButton"));
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    // A stray third request would have arrived by the time a fresh check answers.
    setPing(Ping::answered);
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    QCOMPARE(localExchange().requestCount(kPing), 2);
}

void ConnectionCardTest::timerCheckDisablesTheButtonToo()
{
    ShownCard shown(300ms);
    ModernConnectionStatusView &card = shown.card;
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    setPing(Ping::silent);
    // No manual check: the timer's next tick starts one.
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::checking);
    QVERIFY(!card.isRefreshEnabled());
    QVERIFY(card.isArcShown());
    QCOMPARE(card.shownText(), QStringLiteral("检查中..."));
}

void ConnectionCardTest::compactViewChecksOnEveryClick()
{
    std::shared_ptr<ConnectionMonitor> monitor = makeMonitor();
    QWidget window;
    window.resize(200, 120);
    auto *view = new ConnectionStatusView(monitor.get(), &window);
    view->move(50, 60);
    window.show();
    QCOMPARE(view->dotColor(), connectionStatusColor(ConnectionStatus::checking));
    QVERIFY(view->isSpinnerShown());
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);
    QCOMPARE(view->dotColor(), connectionStatusColor(ConnectionStatus::connected));
    QTRY_COMPARE(view->shownDotColor(), connectionStatusColor(ConnectionStatus::connected));
    QVERIFY(!view->isSpinnerShown());
    QCOMPARE(view->tooltipText(), QStringLiteral("API 连接正常"));

    // There is no disabled state: a click during a check starts another one.
    setPing(Ping::silent);
    QTest::mouseClick(view, Qt::LeftButton);
    QCOMPARE(monitor->status(), ConnectionStatus::checking);
    QVERIFY(view->isSpinnerShown());
    // The dot fades to the new state's colour (0.3 s) rather than jumping.
    QCOMPARE(view->shownDotColor(), connectionStatusColor(ConnectionStatus::connected));
    QTRY_COMPARE(view->shownDotColor(), connectionStatusColor(ConnectionStatus::checking));
    QCOMPARE(view->tooltipText(), QStringLiteral("检查连接中..."));
    QTest::mouseClick(view, Qt::LeftButton);
    QTRY_COMPARE(localExchange().requestCount(kPing), 3);
    setPing(Ping::answered);
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);
    // The held pings are answered now too; the last ping to finish decides the state, so
    // the next check starts once they all have.
    QTRY_COMPARE(vantorel::ModelTask::activeCount(), 0);

    setPing(Ping::unavailable);
    QTest::mouseClick(view, Qt::LeftButton);
    QTRY_COMPARE(monitor->status(), ConnectionStatus::disconnected);
    QCOMPARE(view->dotColor(), connectionStatusColor(ConnectionStatus::disconnected));
    QTRY_COMPARE(view->shownDotColor(), connectionStatusColor(ConnectionStatus::disconnected));

    // Hovering shows the state's description 30 points above the row.
    const QPointF inside(view->rect().center());
    QEnterEvent enter(inside, view->mapTo(&window, inside), view->mapToGlobal(inside));
    QCoreApplication::sendEvent(view, &enter);
    QVERIFY(view->showTooltip());
    auto *tooltip = window.findChild<QLabel *>();
    QVERIFY(tooltip && tooltip->isVisible());
    QCOMPARE(tooltip->text(), QStringLiteral("API 连接失败"));
    const QPointF tooltipCentre = QRectF(tooltip->geometry()).center();
    QVERIFY(qAbs(tooltipCentre.y() - (QRectF(view->geometry()).center().y() - 30)) <= 1.0);
    QVERIFY(qAbs(tooltipCentre.x() - QRectF(view->geometry()).center().x()) <= 1.0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    QVERIFY(!view->showTooltip());
    QVERIFY(!tooltip->isVisible());
}

void ConnectionCardTest::textsAndButtonFollowTheStateChangeCurve()
{
    ShownCard shown;
    std::shared_ptr<ConnectionMonitor> &monitor = shown.monitor;
    ModernConnectionStatusView &card = shown.card;
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    QTRY_COMPARE(card.stateTransition(), 1.0);
    auto *button = card.findChild<SymbolButton *>(QStringLiteral("connectionRefreshButton"));
    QCOMPARE(button->disabledLook(), 0.0);

    // The button stops taking clicks at once; its look and the texts change over the curve.
    setPing(Ping::silent);
    monitor->manualCheck();
    QVERIFY(!card.isRefreshEnabled());
    QVERIFY(card.stateTransition() < 1.0);
    QVERIFY(button->disabledLook() < 1.0);
    QTRY_COMPARE(card.stateTransition(), 1.0);
    QCOMPARE(button->disabledLook(), 1.0);
    setPing(Ping::answered);
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    QTRY_COMPARE(button->disabledLook(), 0.0);
}

void ConnectionCardTest::arcTurnsInEveryCheck()
{
    // The card comes on screen while the first check is under way: its arc turns.
    setPing(Ping::silent);
    ShownCard shown;
    std::shared_ptr<ConnectionMonitor> &monitor = shown.monitor;
    ModernConnectionStatusView &card = shown.card;
    QVERIFY(card.isArcShown());
    QVERIFY(card.isArcTurning());
    QTRY_VERIFY(card.arcAngle() > 0.0);

    // It turns until it has faded out, then stops.
    setPing(Ping::answered);
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    QTRY_COMPARE(card.arcOpacity(), 0.0);
    QVERIFY(!card.isArcTurning());

    // A later check's arc turns too.
    setPing(Ping::silent);
    monitor->manualCheck();
    QCOMPARE(card.shownStatus(), ConnectionStatus::checking);
    QVERIFY(card.isArcTurning());
    QTRY_COMPARE(card.arcOpacity(), 1.0);
    QTRY_VERIFY(card.arcAngle() > 0.0);
    QVERIFY(card.isHaloBreathing());
    setPing(Ping::answered);
    QTRY_COMPARE(card.shownStatus(), ConnectionStatus::connected);
    QTRY_VERIFY(!card.isArcTurning());
}

void ConnectionCardTest::nothingTicksWhileHiddenOrGone()
{
    setPing(Ping::silent);
    std::shared_ptr<ConnectionMonitor> monitor = makeMonitor();
    QWidget host;
    auto &card = *new ModernConnectionStatusView(monitor.get(), &host);
    auto &compact = *new ConnectionStatusView(monitor.get(), &host);
    compact.move(20, 100);
    host.resize(248, 140);
    QVERIFY(!card.isHaloBreathing() && !card.isArcTurning() && !compact.isSpinnerTurning());

    host.show();
    QVERIFY(card.isHaloBreathing() && card.isArcTurning() && compact.isSpinnerTurning());
    host.hide();
    QVERIFY(!card.isHaloBreathing() && !card.isArcTurning() && !compact.isSpinnerTurning());
    host.show();
    QVERIFY(card.isHaloBreathing() && card.isArcTurning() && compact.isSpinnerTurning());

    // Once the check has ended, only the halo goes on.
    setPing(Ping::answered);
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);
    QVERIFY(!compact.isSpinnerTurning());
    QTRY_VERIFY(!card.isArcTurning());
    QVERIFY(card.isHaloBreathing());
}

void ConnectionCardTest::stateChangeHoldsStillWhileHidden()
{
    SteppedAnimationClock clock;
    std::shared_ptr<ConnectionMonitor> monitor = makeMonitor();
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);
    QWidget host;
    auto &card = *new ModernConnectionStatusView(monitor.get(), &host);
    auto &compact = *new ConnectionStatusView(monitor.get(), &host);
    compact.move(20, 100);
    host.resize(248, 140);
    host.show();
    setPing(Ping::silent);
    monitor->manualCheck();
    // Animations started now join the clock once their queued start is delivered.
    QCoreApplication::sendPostedEvents();
    clock.step(100);
    const double transition = card.stateTransition();
    const QColor dot = compact.shownDotColor();
    QVERIFY(transition > 0.0 && transition < 1.0);
    QVERIFY(dot != connectionStatusColor(ConnectionStatus::connected));
    QVERIFY(dot != connectionStatusColor(ConnectionStatus::checking));

    // Off screen the colours and texts hold still; back on screen they go on to the end.
    host.hide();
    clock.step(1000);
    QCOMPARE(card.stateTransition(), transition);
    QCOMPARE(compact.shownDotColor(), dot);
    host.show();
    clock.step(300);
    QCOMPARE(card.stateTransition(), 1.0);
    QCOMPARE(card.currentColor(), Colors::warning());
    QCOMPARE(compact.shownDotColor(), connectionStatusColor(ConnectionStatus::checking));
}

void ConnectionCardTest::haloBreathesOutAndIn()
{
    SteppedAnimationClock clock;
    ShownCard shown;
    ModernConnectionStatusView &card = shown.card;
    QCOMPARE(card.haloDiameter(), 20.0);
    // Out to 24 points over one second and back to 20 over the next, ease in-out both ways:
    // every frame moves it on, slowly at the turns and fastest half way.
    const std::pair<double, double> halves[] = {{20.0, 24.0}, {24.0, 20.0}, {20.0, 24.0}};
    for (const auto &[from, to] : halves) {
        std::vector<double> moves;
        double previous = from;
        for (int frame = 0; frame < 50; ++frame) {
            clock.step(20);
            moves.push_back((card.haloDiameter() - previous) / (to - from));
            previous = card.haloDiameter();
        }
        QCOMPARE(previous, to);
        QVERIFY(std::all_of(moves.begin(), moves.end(), [](double move) { return move > 0; }));
        QVERIFY(moves.front() < moves[24] && moves.back() < moves[24]);
    }
}

void ConnectionCardTest::changedCardDrawsLikeAFreshOne()
{
    // Neither card is shown, so neither animates and both stand at their first frame.
    std::shared_ptr<ConnectionMonitor> monitor = makeMonitor();
    QTRY_COMPARE(monitor->status(), ConnectionStatus::connected);
    ModernConnectionStatusView changed(monitor.get());
    changed.resize(248, 120);
    const QImage connected = changed.grab().toImage();
    const auto freshCard = [&](int width) {
        ModernConnectionStatusView fresh(monitor.get());
        fresh.resize(width, 120);
        return fresh.grab().toImage();
    };

    // A new state (texts and colours) after the card has been drawn once...
    setPing(Ping::unavailable);
    monitor->manualCheck();
    QTRY_COMPARE(monitor->status(), ConnectionStatus::disconnected);
    const QImage disconnected = changed.grab().toImage();
    QVERIFY(disconnected != connected);
    QCOMPARE(disconnected, freshCard(248));

    // ...and then a new width.
    changed.resize(300, 120);
    QCOMPARE(changed.grab().toImage(), freshCard(300));
}

VANTOREL_TEST(ConnectionCardTest)

namespace {
// The card drawn with the application's own fonts and look.
const vantorel::test::TestSetup lookOfTheApplication(&VantorelApp::setUpApplication);
} // namespace
