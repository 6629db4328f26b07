#pragma once

#include "kit/SymbolName.h"
#include "kit/TechCard.h"

// A titled card of the settings screen: the symbol and title over the content, 32 points in
// from the card's edge, in the card look; it takes the full width offered. Main thread.
class SettingsCategoryView : public TechCard
{
    Q_OBJECT

public:
    // Takes ownership of `content`.
    SettingsCategoryView(const QString &title, SymbolName icon, QWidget *content, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    SymbolName icon() const { return m_icon; }
    QWidget *content() const { return m_content; }

private:
    QString m_title;
    SymbolName m_icon;
    QWidget *m_content;
};
