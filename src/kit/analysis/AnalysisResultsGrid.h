#pragma once

#include "SurfaceCard.h"

#include <QList>

class AnalysisResultCard;

// The results of an analysis screen: a heading row (the title, and the sample size at the
// trailing edge) over one column of result cards, in the order they are added, each under
// its faint shadow. Main thread.
class AnalysisResultsGrid : public SurfaceCard
{
    Q_OBJECT

public:
    AnalysisResultsGrid(const QString &title, const QString &sampleText, QWidget *parent = nullptr);

    void addCard(AnalysisResultCard *card);
    const QList<AnalysisResultCard *> &cards() const { return m_cards; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<AnalysisResultCard *> m_cards;
};
