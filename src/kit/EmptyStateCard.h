#pragma once

#include "SymbolName.h"

#include <QWidget>

class CardTexts;
class CircleEmblem;
class TextLabel;

// What a scan screen shows when its last scan kept nothing: a grey emblem (a 120-point circle
// in the elevated surface colour with the symbol in the tertiary text colour) above a title and
// a description, 32 points apart, centred in all the room it is given. Under the texts a line in
// the error colour tells why the last scan failed, so a failure never reads as "nothing found";
// it takes no room while there is nothing to tell. No control. Main thread.
class EmptyStateCard : public QWidget
{
    Q_OBJECT

public:
    EmptyStateCard(SymbolName emblem, const QString &title, const QString &description, QWidget *parent = nullptr);

    void setErrorText(const QString &text);

    TextLabel *errorLabel() const;
    CircleEmblem *emblem() const { return m_emblem; }

private:
    CircleEmblem *m_emblem;
    CardTexts *m_texts;
};
