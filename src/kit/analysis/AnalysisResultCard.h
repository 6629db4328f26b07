#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>

class InfoBadge;
class TextLabel;

// What one result card of an analysis screen shows, as ready texts and colours.
struct AnalysisResultCardContent
{
    struct Statistic
    {
        QString label;
        QString value;
    };

    QString name;
    QString badgeText;
    QColor badgeColor;
    QString valueText;
    QColor valueColor;
    QString valueCaption;
    // Two rows of three, left to right.
    std::array<Statistic, 6> statistics;
};

// One result of an analysis: the name over its badge and the headline figure over its
// caption, then the chart (if any) at the card's full inner width, then six figures in two
// rows spread from edge to edge; padded 24 on the elevated surface with rounded corners.
// As tall as its content. Its faint shadow is drawn by the column it stands in
// (AnalysisResultsGrid). Main thread.
class AnalysisResultCard : public QWidget
{
    Q_OBJECT

public:
    // Takes `chart` (null: no chart, and the figures follow the header directly).
    AnalysisResultCard(const AnalysisResultCardContent &content, QWidget *chart, QWidget *parent = nullptr);

    QWidget *chart() const { return m_chart; }
    InfoBadge *badge() const { return m_badge; }
    TextLabel *valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_chart;
    InfoBadge *m_badge;
    TextLabel *m_value;
};
