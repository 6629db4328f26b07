#pragma once

#include <QObject>

// The screen's rescans over a shown result: the table dimmed under the refreshing card, a
// failed rescan claiming no result, the refresh key.
class FundingRateRescanTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rescanDimsTheTableUnderTheRefreshingCardUntilItEnds();
    void failedRescanShowsTheFailureAndClaimsNoResult_data();
    void failedRescanShowsTheFailureAndClaimsNoResult();
    void refreshRescansTheShownTable();
};
