#pragma once

#include <QColor>
#include <QMarginsF>
#include <QWidget>

// A small tag: its text in caption-2 and its colour, padded on a rounded fill of that colour.
// The analysis headers show it as a cyan tag whose description is the hover help (tooltip);
// their result cards show a significance or a signal in a look of their own. Main thread.
class InfoBadge : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        QColor color;
        QMarginsF padding;
        double cornerRadius = 0;
        // The fill's opacity of `color`.
        double fillOpacity = 0;

        // The headers' tag: primary text padded 8 by 4 on the primary colour at 0.1, corner
        // radius 4.
        static Look tag();
    };

    // The headers' tag, with `description` as its hover help.
    InfoBadge(const QString &text, const QString &description, QWidget *parent = nullptr);
    // A badge in `look`, without hover help.
    InfoBadge(const QString &text, const Look &look, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QString description() const { return m_description; }
    QColor color() const { return m_look.color; }
    const Look &look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_description;
    Look m_look;
};
