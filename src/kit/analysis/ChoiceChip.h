#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QMarginsF>

#include <optional>

// A button of an analysis panel that stands for one choice: its title (and a smaller second
// line, if any) on a rounded fill, the primary colour with white text when the choice is the
// selected one, the elevated surface otherwise. A bordered chip draws a push button's face
// around its title, inside the fill. Pressing it only reports the press; the panel selects.
// Main thread.
class ChoiceChip : public QAbstractButton
{
    Q_OBJECT

public:
    struct Look
    {
        QFont titleFont;
        std::optional<QFont> subtitleFont;
        double lineSpacing = 2;
        QMarginsF padding;
        double cornerRadius = 4;
        QColor unselectedText;
        // The room between the title and the edges of a push button's face, for a bordered
        // chip; none for a plain one.
        std::optional<QMarginsF> facePadding;

        // A contract quick pick: a bordered button with a caption-2 title, padded 8 by 4 on
        // a radius of 4.
        static Look quickPick();
        // A period: the period over its description, padded 16 by 8 on the small radius.
        static Look period();
    };

    ChoiceChip(const QString &title, const QString &subtitle, const Look &look, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString subtitle() const { return m_subtitle; }
    QColor fillColor() const;
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_subtitle;
    Look m_look;
    bool m_selected = false;
};
