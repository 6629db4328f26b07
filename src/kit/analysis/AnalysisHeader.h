#pragma once

#include "SurfaceCard.h"

#include <QList>
#include <QString>

class TextLabel;

// The header of an analysis screen: the title over the subtitle at the leading edge, the
// time of the last analysis under "最后分析" at the trailing edge once there is one, and a
// row of info badges (each with its hover help) below. Main thread.
class AnalysisHeader : public SurfaceCard
{
    Q_OBJECT

public:
    struct Badge
    {
        QString text;
        QString description;
    };

    AnalysisHeader(const QString &title, const QString &subtitle, const QList<Badge> &badges, QWidget *parent = nullptr);

    // Shown unchanged; empty hides the whole "最后分析" column.
    void setLastUpdate(const QString &lastUpdate);
    QString lastUpdate() const;

private:
    QWidget *m_lastUpdateColumn;
    TextLabel *m_lastUpdate;
};
