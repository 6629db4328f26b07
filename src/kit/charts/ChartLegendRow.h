#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QWidget>

// One entry of a chart legend: a filled swatch of the given size and the name beside it. A
// plain value, any thread.
struct ChartLegendItem
{
    QColor color;
    QSizeF swatchSize;
    QString text;

    bool operator==(const ChartLegendItem &) const = default;
};

// A legend above a chart: its entries from the leading edge, and a text such as the current
// value at the trailing edge, in caption-2: the names in white, the trailing text in grey.
// Setters store and repaint. Main thread.
class ChartLegendRow : public QWidget
{
    Q_OBJECT

public:
    explicit ChartLegendRow(QList<ChartLegendItem> items, QWidget *parent = nullptr);

    QList<ChartLegendItem> items() const { return m_items; }
    QString trailingText() const { return m_trailingText; }

    void setTrailingText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ChartLegendItem> m_items;
    QString m_trailingText;
};
