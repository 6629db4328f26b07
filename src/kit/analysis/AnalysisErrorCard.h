#pragma once

#include "SurfaceCard.h"

class TextLabel;

// What an analysis screen shows after a failed analysis: a warning triangle, "分析失败" and
// the model's error text unchanged, wrapped onto as many centred lines as the column needs.
// As wide as its content, never wider than the column. Main thread.
class AnalysisErrorCard : public SurfaceCard
{
    Q_OBJECT

public:
    explicit AnalysisErrorCard(QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;

private:
    TextLabel *m_message;
};
