#pragma once

#include <QMargins>
#include <QWidget>

class QHBoxLayout;

// The background of one list row: a raised rounded panel (surfaceElevated, corner radius 12)
// holding the row's columns side by side. By default the columns stand 16 points apart with
// 16 points of padding at the sides and 8 at top and bottom; rows that need other room set
// their own. Main thread.
class ResultRowFrame : public QWidget
{
    Q_OBJECT

public:
    explicit ResultRowFrame(QWidget *parent = nullptr);

    void setPadding(const QMargins &padding);
    void setSpacing(int spacing);

protected:
    QHBoxLayout *rowLayout() const { return m_layout; }
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_layout;
};
