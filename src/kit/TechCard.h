#pragma once

#include <QWidget>

// A container with the card look (techCard): gradient fill, rounded corners, an outline on its
// edge and a drop shadow. It adds no size of its own: give it a layout with the padding the
// content needs. Main thread.
class TechCard : public QWidget
{
    Q_OBJECT

public:
    explicit TechCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
