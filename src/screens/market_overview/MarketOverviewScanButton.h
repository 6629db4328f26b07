#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

// The welcome view's "立即扫描" button: a magnifying glass and the text in white on a
// gradient rounded rectangle with a cyan shadow. Under the pointer it grows to 1.05 times
// its size about its centre over 0.2 s (ease-in-out) and shrinks back the same way when the
// pointer leaves; the widget keeps room for the grown button, so its neighbours never move.
// Main thread.
class MarketOverviewScanButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit MarketOverviewScanButton(QWidget *parent = nullptr);

    bool isHovered() const { return m_isHovered; }
    double scale() const { return m_scale; }
    // The button at scale 1, centred in the widget.
    QRectF buttonRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kHoverScale = 1.05;
    static constexpr int kHoverDurationMs = 200;
    static QString text() { return QStringLiteral("立即扫描"); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void setHovered(bool hovered);
    QSizeF buttonSize() const;

    bool m_isHovered = false;
    double m_scale = 1.0;
    QVariantAnimation m_scaleAnimation;
};
