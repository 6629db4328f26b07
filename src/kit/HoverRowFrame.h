#pragma once

#include <QMargins>
#include <QWidget>

class Animation;

// A result row's panel that answers the pointer: a surface-coloured rounded panel (radius 12)
// holding its content inside 24 points of padding at the sides and 16 above and below, with a
// primary outline at 10 %, which, while the pointer is over it, turns to the elevated
// surface colour with the outline at 30 % and grows by 1 % about its centre, over 0.2 s
// ease-in-out each way. The widget is larger than its panel by overhang() on every side, room
// for the grown panel: a list places the widget so that its panel fills the row's slot. A
// subclass draws its content in paintContent(), under the same scale. Rows stay cheap: no child
// widgets, and the hover animation is made on the first hover. Main thread.
class HoverRowFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kHoverScale = 1.01;
    static constexpr double kRestBorderOpacity = 0.1;
    static constexpr double kHoverBorderOpacity = 0.3;

    // Room around the panel: enough for a panel up to 3200 points wide to grow by 1 %.
    static QMargins overhang();

    explicit HoverRowFrame(QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    // How far the look has gone from rest (0) to hovered (1).
    double hoverProgress() const { return m_progress; }
    // The look at the current progress.
    QColor fillColor() const;
    QColor borderColor() const;
    double scale() const;
    // The panel at rest, inside the widget, and its content inside the padding.
    QRectF panelRect() const;
    QRectF contentRect() const;

    QSize sizeHint() const override;

protected:
    // The content's height, the same for every row of a kind.
    virtual double contentHeight() const = 0;
    // Draws the row's content over its panel; `content` is contentRect(), the painter already
    // scaled about the panel's centre.
    virtual void paintContent(QPainter &painter, const QRectF &content) = 0;

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
    double m_progress = 0;
    Animation *m_animation = nullptr;
};
