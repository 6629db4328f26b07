#pragma once

#include <QAbstractButton>

class LoadingIndicatorView;
class FadeEffect;

// The start button of an analysis screen: a rounded rectangle filled with the primary
// gradient, its label in white: the trend symbol and the start text, or, while an analysis
// runs, a spinner and "分析中...". As wide as its label. Disabled, it ignores presses and the
// whole button is drawn at 0.6 opacity. Main thread.
class AnalyzeButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr double kDisabledOpacity = 0.6;

    explicit AnalyzeButton(const QString &idleText, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // The opacity the whole button is drawn at.
    double opacity() const;
    LoadingIndicatorView *spinner() const { return m_spinner; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF leadingBox() const;
    void placeSpinner();
    QSizeF contentSize() const;

    QString m_idleText;
    bool m_loading = false;
    LoadingIndicatorView *m_spinner;
    FadeEffect *m_opacity;
};
