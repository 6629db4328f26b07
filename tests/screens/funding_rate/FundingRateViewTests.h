#pragma once

#include <QObject>

// The texts, risk badge and colours of a funding-rate row.
class FundingRateTableRowViewTest : public QObject
{
    Q_OBJECT

private slots:
    void riskBandsAtTheirEdges_data();
    void riskBandsAtTheirEdges();
    void percentHasThreeDecimals_data();
    void percentHasThreeDecimals();
    void fundingTimeIsLocalMonthDayHourMinute_data();
    void fundingTimeIsLocalMonthDayHourMinute();
    void rowShowsTheRateAsReceivedOnTheHeadersGrid();
};

// The header's risk grade.
class FundingRateHeaderViewTest : public QObject
{
    Q_OBJECT

private slots:
    void riskGradeByCount_data();
    void riskGradeByCount();
};

// The whole screen against the local exchange, up to its first result.
class FundingRateViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void resultsAreaFollowsTheModel_data();
    void resultsAreaFollowsTheModel();
    void firstVisitShowsWelcomeAndFetchesNothing();
    void welcomeButtonStartsTheScanShowingTheRadarThenTheTable();
    void scanWithNoMatchShowsTheEmptyState();
    void failedFirstScanShowsItsErrorOnTheWelcomeCard();
    void scanButtonIsOffFromThePressAndGrowsUnderThePointer();
    void tabShowsTheKeptModel();
};
