#include "screens/ScanScreenFixture.h"

#include "app/ContentView.h"
#include "app/DataManager.h"
#include "app/VantorelApp.h"
#include "kit/GradientScanButton.h"
#include "kit/HoverRowFrame.h"
#include "kit/StatCardView.h"
#include "kit/TechButton.h"
#include "kit/analysis/AnalyzeButton.h"
#include "runtime/ModelTask.h"
#include "screens/buying_opportunity/BuyingOpportunityHeaderView.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineDataModel.h"
#include "screens/buying_opportunity/BuyingOpportunityInlineView.h"
#include "screens/buying_opportunity/BuyingOpportunityWelcomeView.h"
#include "screens/factor_analysis/FactorAnalysisDataModel.h"
#include "screens/factor_analysis/FactorAnalysisView.h"
#include "screens/funding_rate/FundingRateHeaderView.h"
#include "screens/funding_rate/FundingRateView.h"
#include "screens/funding_rate/FundingRateWelcomeView.h"
#include "screens/holdings/HeaderStatsView.h"
#include "screens/holdings/HoldingsView.h"
#include "screens/holdings/HoldingsWelcomeView.h"
#include "screens/market_overview/MarketOverviewDataModel.h"
#include "screens/market_overview/MarketOverviewView.h"
#include "screens/market_overview/MarketOverviewWelcomeView.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisDataModel.h"
#include "screens/quantitative_analysis/QuantitativeAnalysisView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <vector>

using namespace ScanScreenFixture;

// Every screen in each of its states, in the whole window at its smallest and its default size:
// no two visible sibling widgets overlap, each lies inside its parent (a scroll area's content
// may be larger than its viewport only where it can be scrolled to) and every button shown is
// the widget a click at its centre reaches.
class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void widgetsStandApartInsideTheWindow_data();
    void widgetsStandApartInsideTheWindow();
};

namespace {

// Brings the screen of a freshly shown window to one of its states; false when it cannot.
using Drive = std::function<bool(ContentView &window)>;

struct ScreenState
{
    const char *tab;
    const char *state;
    Drive drive;
};

// Sibling widgets laid over one another on purpose, each by the end of its path (see pathOf):
// the upper one, then the one it covers; an empty second covers every sibling.
const std::vector<std::pair<QString, QString>> kMeantToCover = {
    // The progress card over the dimmed table while a rescan runs.
    {QStringLiteral("fundingRateResults/refreshingCard"), QStringLiteral("fundingRateResults/fundingRateTable")},
    // The radar of the buying opportunity's loading view, behind its texts.
    {QStringLiteral("loadingView/RadarScanningView"), QString()},
};

// Far beyond what laying out a state takes on a busy machine.
constexpr int kSettleMs = 10'000;

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, kScanTimeoutMs);
}

template <typename View>
View *screenOf(ContentView &window)
{
    return qobject_cast<View *>(window.currentScreen());
}

bool press(QAbstractButton *button)
{
    if (!button || !waitFor([button] { return button->isEnabled(); }))
        return false;
    button->click();
    return true;
}

LocalExchange::Fault failing()
{
    LocalExchange::Fault broken = fault(503);
    broken.body = LocalExchange::Fault::Body::ExchangeError;
    return broken;
}

// The market overview: the welcome card, the radar while the tickers are held back, the
// results.
bool overviewIn(ContentView &window, MarketOverviewView::State state)
{
    auto *view = screenOf<MarketOverviewView>(window);
    if (!view || !view->welcomeView())
        return false;
    if (state == MarketOverviewView::State::welcome)
        return true;
    if (state == MarketOverviewView::State::scanning)
        testExchange().setFault(kTicker, held());
    return press(view->welcomeView()->scanButton()) && waitFor([&] {
               return view->state() == state
                      && (state == MarketOverviewView::State::scanning || !view->marketDataModel()->isRefreshRunning());
           });
}

// A long-lived scan's tab: the welcome card, the radar while the contract list is held back,
// the results, or a rescan over them held at its contract list.
template <typename View, typename Model>
bool scanTabIn(ContentView &window, Model &model, const char *state)
{
    auto *view = screenOf<View>(window);
    if (!view || !waitFor([&] { return view->welcomeView() != nullptr; }))
        return false;
    const QByteArray wanted(state);
    if (wanted == "welcome")
        return true;
    if (wanted == "radar") {
        testExchange().setFault(kExchangeInfo, held());
        return press(view->welcomeView()->scanButton())
               && waitFor([&] { return view->state() == ScanScreen::State::scanning; });
    }
    if (!press(view->welcomeView()->scanButton())
        || !waitFor([&] { return !model.isScanRunning() && view->state() == ScanScreen::State::results; }))
        return false;
    if (wanted == "results")
        return true;
    testExchange().setFault(kExchangeInfo, held());
    return press(view->headerView()->scanButton())
           && waitFor([&] { return model.isLoading() && view->headerView()->progressCard()->isAnimated(); });
}

// The buying-opportunity tab: the welcome card, the loading view while the contract list is
// held back, the results, the failure of a rescan.
bool buyingIn(ContentView &window, BuyingOpportunityInlineView::Area area)
{
    using Area = BuyingOpportunityInlineView::Area;
    auto *view = screenOf<BuyingOpportunityInlineView>(window);
    if (!view || view->area() != Area::welcome)
        return false;
    if (area == Area::welcome)
        return true;
    if (area == Area::loading) {
        testExchange().setFault(kExchangeInfo, held());
        return press(view->welcomeView()->scanButton()) && waitFor([&] { return view->area() == Area::loading; });
    }
    const auto endsIn = [&](Area shown) {
        return waitFor([&] { return !view->dataModel()->isScanRunning() && view->area() == shown; });
    };
    if (!press(view->welcomeView()->scanButton()) || !endsIn(Area::results))
        return false;
    if (area == Area::results)
        return true;
    testExchange().setFault(kExchangeInfo, failing());
    return press(view->headerView()->scanButton()) && endsIn(Area::failure);
}

// An analysis tab before any analysis, or with the results of one.
template <typename View>
bool analysisIn(ContentView &window, AnalysisScreen::State state, const std::function<void(View &)> &choose)
{
    auto *view = screenOf<View>(window);
    if (!view)
        return false;
    choose(*view);
    if (state == AnalysisScreen::State::nothing)
        return view->state() == state;
    return press(view->analyzeButton()) && waitFor([&] { return view->state() == state; });
}

const std::vector<ScreenState> &screenStates()
{
    using Overview = MarketOverviewView::State;
    using Area = BuyingOpportunityInlineView::Area;
    const auto holdings = [](const char *state) -> Drive {
        return [state](ContentView &window) {
            return scanTabIn<HoldingsView>(window, *window.dataManager().futuresDataModel(), state);
        };
    };
    const auto fundingRate = [](const char *state) -> Drive {
        return [state](ContentView &window) {
            return scanTabIn<FundingRateView>(window, *window.dataManager().fundingRateDataModel(), state);
        };
    };
    const auto overview = [](Overview state) -> Drive {
        return [state](ContentView &window) { return overviewIn(window, state); };
    };
    const auto buying = [](Area area) -> Drive {
        return [area](ContentView &window) { return buyingIn(window, area); };
    };
    // Every factor and both indicators, so each result card shows.
    const auto factors = [](AnalysisScreen::State state) -> Drive {
        return [state](ContentView &window) {
            return analysisIn<FactorAnalysisView>(window, state, [](FactorAnalysisView &view) {
                view.dataModel()->updateSelectedFactors({QStringLiteral("成交量"), QStringLiteral("持仓量"),
                                                         QStringLiteral("资金费率"), QStringLiteral("大户账户数多空比"),
                                                         QStringLiteral("大户持仓量多空比"), QStringLiteral("波动率")});
            });
        };
    };
    const auto indicators = [](AnalysisScreen::State state) -> Drive {
        return [state](ContentView &window) {
            return analysisIn<QuantitativeAnalysisView>(window, state, [](QuantitativeAnalysisView &view) {
                view.dataModel()->updateSelectedIndicators({QStringLiteral("MACD"), QStringLiteral("StochRSI")});
            });
        };
    };
    static const std::vector<ScreenState> states = {
        {"marketOverview", "welcome", overview(Overview::welcome)},
        {"marketOverview", "radar", overview(Overview::scanning)},
        {"marketOverview", "results", overview(Overview::results)},
        {"holdings", "welcome", holdings("welcome")},
        {"holdings", "radar", holdings("radar")},
        {"holdings", "results", holdings("results")},
        {"holdings", "rescanning", holdings("rescanning")},
        {"fundingRate", "welcome", fundingRate("welcome")},
        {"fundingRate", "radar", fundingRate("radar")},
        {"fundingRate", "results", fundingRate("results")},
        {"fundingRate", "refreshing", fundingRate("refreshing")},
        {"buyingOpportunity", "welcome", buying(Area::welcome)},
        {"buyingOpportunity", "loading", buying(Area::loading)},
        {"buyingOpportunity", "results", buying(Area::results)},
        {"buyingOpportunity", "failure", buying(Area::failure)},
        {"factorAnalysis", "before analysis", factors(AnalysisScreen::State::nothing)},
        {"factorAnalysis", "after analysis", factors(AnalysisScreen::State::results)},
        {"quantitativeAnalysis", "before analysis", indicators(AnalysisScreen::State::nothing)},
        {"quantitativeAnalysis", "after analysis", indicators(AnalysisScreen::State::results)},
        {"settings", "shown", [](ContentView &) { return true; }},
    };
    return states;
}

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The widget and its parents up to the window, outermost first.
QString pathOf(const QWidget *widget)
{
    QStringList names;
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget())
        names.prepend(nameOf(at));
    return names.join(QLatin1Char('/'));
}

QString textOf(const QRectF &rect)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Where a widget stands in its parent: a result row by its panel, the room around it being
// only for the panel's growth under the pointer.
QRectF standingOf(const QWidget *widget)
{
    if (const auto *row = qobject_cast<const HoverRowFrame *>(widget))
        return row->panelRect().translated(widget->pos());
    return widget->geometry();
}

bool overlap(const QRectF &first, const QRectF &second)
{
    const QRectF common = first.intersected(second);
    return common.width() > 0.5 && common.height() > 0.5;
}

bool meantToCover(const QWidget *one, const QWidget *other)
{
    const auto covers = [](const QWidget *upper, const QWidget *lower) {
        for (const auto &[over, under] : kMeantToCover) {
            if (pathOf(upper).endsWith(over) && (under.isEmpty() || pathOf(lower).endsWith(under)))
                return true;
        }
        return false;
    };
    return covers(one, other) || covers(other, one);
}

// How far the content of a scroll area runs past its viewport where no shown scroll bar reaches.
int pastReach(int overflow, const QScrollBar *bar)
{
    return bar->isVisible() ? overflow - bar->maximum() : overflow;
}

QStringList unreachable(const QWidget *content, const QAbstractScrollArea *area)
{
    QStringList faults;
    const QWidget *viewport = area->viewport();
    const int pastRight = pastReach(content->width() - viewport->width(), area->horizontalScrollBar());
    const int pastBottom = pastReach(content->height() - viewport->height(), area->verticalScrollBar());
    if (pastRight > 0)
        faults << QStringLiteral("%1 runs %2 px past the right of its viewport, out of reach")
                      .arg(pathOf(content))
                      .arg(pastRight);
    if (pastBottom > 0)
        faults << QStringLiteral("%1 runs %2 px past the bottom of its viewport, out of reach")
                      .arg(pathOf(content))
                      .arg(pastBottom);
    return faults;
}

void collectFaults(const QWidget *parent, QStringList &faults)
{
    std::vector<const QWidget *> shown;
    for (const QObject *child : parent->children()) {
        const auto *widget = qobject_cast<const QWidget *>(child);
        if (widget && !widget->isWindow() && widget->isVisible() && !widget->size().isEmpty())
            shown.push_back(widget);
    }
    const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
    const bool isViewport = area && area->viewport() == parent;
    for (const QWidget *widget : shown) {
        if (isViewport)
            faults << unreachable(widget, area);
        else if (!QRectF(parent->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(standingOf(widget)))
            faults << QStringLiteral("%1 %2 runs outside its parent %3")
                          .arg(pathOf(widget), textOf(standingOf(widget)), textOf(parent->rect()));
    }
    for (std::size_t first = 0; first < shown.size(); ++first) {
        for (std::size_t second = first + 1; second < shown.size(); ++second) {
            const QWidget *one = shown[first];
            const QWidget *other = shown[second];
            if (overlap(standingOf(one), standingOf(other)) && !meantToCover(one, other))
                faults << QStringLiteral("%1 %2 overlaps %3 %4")
                              .arg(pathOf(one), textOf(standingOf(one)), nameOf(other), textOf(standingOf(other)));
        }
    }
    for (const QWidget *widget : shown)
        collectFaults(widget, faults);
}

// Whether `point` of `widget` shows in the window: inside every parent up to it.
bool showsInWindow(const QWidget *widget, QPoint point)
{
    for (const QWidget *at = widget; !at->isWindow(); at = at->parentWidget()) {
        point = at->mapToParent(point);
        if (!at->parentWidget()->rect().contains(point))
            return false;
    }
    return true;
}

void collectCoveredButtons(const QWidget *window, QStringList &faults)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QPoint centre = button->rect().center();
        if (!button->isVisible() || !showsInWindow(button, centre))
            continue;
        const QWidget *hit = window->childAt(button->mapTo(window, centre));
        if (hit != button && !button->isAncestorOf(hit))
            faults << QStringLiteral("a click at the centre of %1 reaches %2")
                          .arg(pathOf(button), hit ? pathOf(hit) : QStringLiteral("nothing"));
    }
}

QStringList layoutFaults(const QWidget *window)
{
    QStringList faults;
    collectFaults(window, faults);
    collectCoveredButtons(window, faults);
    return faults;
}

} // namespace

void WindowLayoutTest::init()
{
    vantorel::test::clearPreferences();
    testExchange().clearFaults();
}

void WindowLayoutTest::cleanup()
{
    testExchange().clearFaults();
    // No scan or analysis of this test may run on into the next one.
    WAIT_FOR_WORKERS();
}

void WindowLayoutTest::widgetsStandApartInsideTheWindow_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    for (const QSize size : {VantorelApp::kMinimumSize, VantorelApp::kDefaultSize}) {
        for (std::size_t index = 0; index < screenStates().size(); ++index) {
            const ScreenState &shown = screenStates()[index];
            QTest::addRow("%s, %s, %dx%d", shown.tab, shown.state, size.width(), size.height()) << int(index) << size;
        }
    }
}

void WindowLayoutTest::widgetsStandApartInsideTheWindow()
{
    QFETCH(int, index);
    QFETCH(QSize, size);
    const ScreenState &shown = screenStates()[std::size_t(index)];
    VantorelApp app(appOptions());
    ContentView *window = app.openWindow();
    // Chosen before the window shows, so no cross-fade lies over the screen.
    window->setSelectedTab(TabSelection::named(shown.tab));
    window->resize(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), size);
    QVERIFY2(shown.drive(*window), "the screen did not reach the state");

    // A state's widgets are laid out over a few turns of the event loop; a fault that stays
    // past that is one.
    QStringList faults;
    const bool settled = QTest::qWaitFor(
        [&] {
            faults = layoutFaults(window);
            return faults.isEmpty();
        },
        kSettleMs);
    QVERIFY2(settled, qPrintable(faults.join(QLatin1Char('\n'))));
}

VANTOREL_TEST(WindowLayoutTest)

namespace {
const vantorel::test::TestSetup setUp(&ScanScreenFixture::setUpProgram);
} // namespace

#include "WindowLayoutTest.moc"
