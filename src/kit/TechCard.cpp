/*
 * A card container: its effect supplies the shadow and outline, and each paint fills its rectangle
 * with the card gradient.
 */
#include "TechCard.h"

#include "TechStyle.h"

#include <QPainter>

TechCard::TechCard(QWidget *parent) : QWidget(parent)
{
    TechStyle::installCardEffect(this);
}

void TechCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TechStyle::paintCardFill(painter, rect());
}
