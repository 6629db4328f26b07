#pragma once

#include "kit/SymbolName.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

// A message in place of the result list: a large symbol, a title and an explanation, centred
// one above the other, and optionally a button below them. The screen shows it for a scan
// that found nothing and for a failed scan after a completed one. Main thread.
class BuyingOpportunityMessageView : public QWidget
{
    Q_OBJECT

public:
    BuyingOpportunityMessageView(SymbolName symbol, const QColor &symbolColor, const QString &title,
                                 const QString &text, QWidget *parent = nullptr);

    // Adds a button labelled `text` below the message; its press runs `action`.
    QAbstractButton *addButton(const QString &text, std::function<void()> action);
};
