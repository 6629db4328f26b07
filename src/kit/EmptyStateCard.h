#pragma once

#include "SymbolName.h"

#include <QWidget>

class CardTexts;
class CircleEmblem;
class TextLabel;

// What a scan screen shows when its last scan kept nothing: a grey emblem (a 120-point circle
// in the elevated surface colour with the symbol in the tertiary text colour) above a title and
// a description, 32 points apart, centred in all the room it is given. After a failed scan it
// says that instead, since a failed scan could not test the market: the warning triangle in
// the warning colour over "扫描失败" and, in the error colour, why. The one failed state of
// every scan screen. No control of its own; a screen may put one under the texts. Main thread.
class EmptyStateCard : public QWidget
{
    Q_OBJECT

public:
    EmptyStateCard(SymbolName emblem, const QString &title, const QString &description, QWidget *parent = nullptr);

    // The failure of the last scan in place of the nothing-found texts; empty: no failure.
    void setErrorText(const QString &text);
    // Puts `control` centred under the texts, 32 points below them; the card takes it over.
    void addControl(QWidget *control);

    TextLabel *titleLabel() const;
    TextLabel *descriptionLabel() const;
    TextLabel *errorLabel() const;
    CircleEmblem *emblem() const { return m_emblem; }

private:
    SymbolName m_symbol;
    QString m_title;
    CircleEmblem *m_emblem;
    CardTexts *m_texts;
};
