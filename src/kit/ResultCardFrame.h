#pragma once

#include "SymbolName.h"

#include <QWidget>

class QVBoxLayout;

// The look of a result card: a surface-coloured rounded card (corner radius 16) with a faint
// cyan outline on its edge, 32 points of padding, and a header of title, subtitle and a
// 40-point gradient emblem over the card's content. As tall as its content, as wide as it is
// offered. Main thread.
class ResultCardFrame : public QWidget
{
    Q_OBJECT

public:
    ResultCardFrame(const QString &title, const QString &subtitle, SymbolName icon, QWidget *parent = nullptr);

protected:
    // Where a card puts what lies below the header (24 points under it).
    QVBoxLayout *contentLayout() const { return m_content; }
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_content;
};
