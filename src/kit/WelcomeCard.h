#pragma once

#include "GradientScanButton.h"
#include "SymbolName.h"

#include <QWidget>

class CardTexts;
class TextLabel;

// What a scan screen shows before it has a result: an emblem on the primary gradient, a title,
// a description and a large scan button, centred in all the room it is given, 32 points apart
// inside 32 points of padding. The button stands right under the texts, or apart from them
// with the free height shared above the emblem, between texts and button, and below it. Under
// the texts a line in the error colour tells why the last scan failed; it takes no room while
// there is nothing to tell. Main thread.
class WelcomeCard : public QWidget
{
    Q_OBJECT

public:
    enum class ButtonPlacement { underTexts, apart };

    struct Content
    {
        SymbolName emblem;
        QString title;
        QString description;
        QString buttonText;
        ButtonPlacement placement = ButtonPlacement::apart;
        // The button's scale under the pointer; 1 keeps it still.
        double hoverScale = 1.05;
        // The button's corners ease out of its edges, rather than being circular arcs.
        bool continuousButtonCorners = false;
    };

    explicit WelcomeCard(const Content &content, QWidget *parent = nullptr);

    void setErrorText(const QString &text);

    GradientScanButton *scanButton() const { return m_scanButton; }
    TextLabel *errorLabel() const;

signals:
    void scanClicked();

private:
    GradientScanButton *m_scanButton;
    CardTexts *m_texts;
};
