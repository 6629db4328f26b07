#pragma once

#include "../ScanScreenFixture.h"

#include "kit/TechButton.h"
#include "runtime/ModelTask.h"
#include "screens/funding_rate/FundingRateHeaderView.h"
#include "screens/funding_rate/FundingRateView.h"
#include "screens/funding_rate/FundingRateWelcomeView.h"
#include "support/FundingRateFixture.h"
#include "support/QtTestRun.h"
#include "support/TestExchange.h"

#include <QTest>

// The funding-rate screen in its window.
struct Window : ScanScreenFixture::ScreenWindow<FundingRateView, FundingRateDataModel>
{
    explicit Window(std::shared_ptr<FundingRateDataModel> shown = FundingRateFixture::makeModel())
        : ScanScreenFixture::ScreenWindow<FundingRateView, FundingRateDataModel>(std::move(shown))
    {
    }

    // A first scan from the welcome card, to its end, with its result and the scan button
    // ready again.
    bool scanFromWelcome()
    {
        view->welcomeView()->scanButton()->click();
        using vantorel::test::kScanTimeoutMs;
        return vantorel::test::waitForScanEnd(*model)
               && QTest::qWaitFor(
                   [&] {
                       return view->state() == FundingRateView::State::results
                              && view->headerView()->scanButton()->isEnabled();
                   },
                   kScanTimeoutMs);
    }
};

// Before each test of the screen: an exchange without faults or a record of requests.
inline void startWindowTest()
{
    testExchange().clearFaults();
    testExchange().clearRequests();
}

// After each: no scan of the test may run on into the next one.
inline void endWindowTest()
{
    testExchange().clearFaults();
    QTRY_VERIFY_WITH_TIMEOUT(vantorel::ModelTask::activeCount() == 0, vantorel::test::kScanTimeoutMs);
}
