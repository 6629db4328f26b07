#pragma once

#include "kit/SymbolName.h"

#include <QWidget>

// A circle filled with the primary gradient with a white symbol over it: the emblem of the
// cards' headers and of the welcome view. Fixed to the circle's size. Main thread.
class MarketOverviewEmblem : public QWidget
{
    Q_OBJECT

public:
    MarketOverviewEmblem(SymbolName symbol, int diameter, double symbolPointSize, QFont::Weight symbolWeight,
                         QWidget *parent = nullptr);

    SymbolName symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolName m_symbol;
    int m_diameter;
    double m_symbolPointSize;
    QFont::Weight m_symbolWeight;
};
