#pragma once

#include "kit/SymbolName.h"

#include <QWidget>

class QVBoxLayout;

// The look the three result cards share: a surface-coloured rounded card with a faint cyan
// outline, 32 points of padding, and a header of title, subtitle and a gradient emblem over
// the card's content. As tall as its content, as wide as it is offered. Main thread.
class MarketOverviewCardFrame : public QWidget
{
    Q_OBJECT

public:
    MarketOverviewCardFrame(const QString &title, const QString &subtitle, SymbolName icon, QWidget *parent = nullptr);

protected:
    // Where a card puts what lies below the header (24 points under it).
    QVBoxLayout *contentLayout() const { return m_content; }
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_content;
};
