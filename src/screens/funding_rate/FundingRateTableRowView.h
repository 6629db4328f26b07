#pragma once

#include "FundingRateData.h"
#include "kit/HoverRowFrame.h"
#include "kit/TableColumns.h"

#include <QColor>
#include <QString>
#include <QTimeZone>

#include <cstdint>

// One contract of the funding-rate table: its symbol over "永续合约", then on the table's grid
// the rate as received and in percent with three decimals (both in the risk colour), the next
// funding time as "MM-dd HH:mm" in the local time zone and a risk badge; the hover look of a
// result row. Fixed height, drawn without child widgets. Main thread.
class FundingRateTableRowView : public HoverRowFrame
{
    Q_OBJECT

public:
    // The grade of a rate in percent: below -2 "极高" (error colour), from -2 to below -1 "高"
    // (warning), from -1 on "中等" (info).
    struct Risk
    {
        QString level;
        QColor color;
        bool operator==(const Risk &) const = default;
    };

    explicit FundingRateTableRowView(FundingRateData fundingData, QWidget *parent = nullptr);

    static Risk riskFor(double fundingRatePercent);
    // "%.3f" and "%", whatever the locale.
    static QString formatPercent(double fundingRatePercent);
    // Seconds since the Unix epoch as "MM-dd HH:mm" in `zone`.
    static QString formatFundingTime(int64_t seconds, const QTimeZone &zone = QTimeZone::systemTimeZone());
    // The grid the table's header and rows share.
    static TableColumns columns();

    const FundingRateData &fundingData() const { return m_fundingData; }
    const Risk &risk() const { return m_risk; }
    QString percentText() const { return m_percent; }
    QString fundingTimeText() const { return m_time; }
    void setFundingData(const FundingRateData &fundingData);

protected:
    double contentHeight() const override;
    void paintContent(QPainter &painter, const QRectF &content) override;

private:
    void paintBadge(QPainter &painter, const QRectF &cell) const;

    FundingRateData m_fundingData;
    QString m_symbol;
    QString m_rate;
    QString m_percent;
    QString m_time;
    Risk m_risk;
};
