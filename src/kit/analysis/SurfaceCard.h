#pragma once

#include <QWidget>

class QVBoxLayout;

// A section of an analysis screen: a column of content, `inset` from every edge and
// `spacing` apart, over a rounded fill of the surface colour (corner radius lg); no border,
// no shadow, no size of its own. Main thread.
class SurfaceCard : public QWidget
{
    Q_OBJECT

public:
    SurfaceCard(double inset, double spacing, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_column;
};
