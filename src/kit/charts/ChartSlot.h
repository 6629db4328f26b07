#pragma once

#include <QWidget>

#include <functional>

class BatchedUpdate;
class QAbstractScrollArea;

// A place of fixed height in a page for a chart that is made the first time any of the place
// comes into view, so a long column of cards makes only the charts a person looks at. Inside
// a scroll area it follows the scrolling and the viewport's size; elsewhere it makes its
// chart once it is first shown. The chart is made once and kept. Main thread.
class ChartSlot : public QWidget
{
    Q_OBJECT

public:
    using Builder = std::function<QWidget *()>;

    ChartSlot(int height, Builder build, QWidget *parent = nullptr);

    bool isBuilt() const { return m_chart != nullptr; }
    // Null until the chart is made.
    QWidget *chart() const { return m_chart; }
    // Makes the chart now, if it is not made yet.
    void build();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void built();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followScrollAreas();
    void scheduleCheck();
    void buildIfInView();

    Builder m_build;
    QWidget *m_chart = nullptr;
    BatchedUpdate *m_check;
    bool m_following = false;
};
