#pragma once

#include "SurfaceCard.h"

class LoadingIndicatorView;
class TextLabel;

// What an analysis screen shows while an analysis runs: a spinner at one and a half times
// its usual size, "正在分析 " with the contract, and a line saying what is being done. As
// wide as its content. Main thread.
class AnalysisLoadingCard : public SurfaceCard
{
    Q_OBJECT

public:
    // The indeterminate activity indicator's usual size, in points.
    static constexpr double kSpinnerSize = 20;

    explicit AnalysisLoadingCard(const QString &detail, QWidget *parent = nullptr);

    // The contract in the first line; it follows every edit of the symbol.
    void setSymbol(const QString &symbol);
    QString text() const;

private:
    TextLabel *m_text;
};
