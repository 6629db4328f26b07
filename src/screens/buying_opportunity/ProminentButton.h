#pragma once

#include <QAbstractButton>

// A compact push button filled with the theme's accent colour, its text in the colour drawn
// on that accent: the one action of a message. Pressed, it darkens; disabled, it fades and
// ignores clicks. Main thread.
class ProminentButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ProminentButton(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
