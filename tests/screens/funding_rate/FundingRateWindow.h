#pragma once

#include "../ScanScreenFixture.h"

#include "kit/TechButton.h"
#include "screens/funding_rate/FundingRateHeaderView.h"
#include "screens/funding_rate/FundingRateView.h"
#include "screens/funding_rate/FundingRateWelcomeView.h"
#include "support/FundingRateFixture.h"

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
