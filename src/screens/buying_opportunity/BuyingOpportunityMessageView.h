#pragma once

#include "kit/SymbolName.h"

#include <QWidget>

// A message in place of the result list: a large symbol, a title and an explanation, centred
// one above the other. The screen shows it for a completed scan that found nothing. Main thread.
class BuyingOpportunityMessageView : public QWidget
{
    Q_OBJECT

public:
    BuyingOpportunityMessageView(SymbolName symbol, const QColor &symbolColor, const QString &title,
                                 const QString &text, QWidget *parent = nullptr);
};
