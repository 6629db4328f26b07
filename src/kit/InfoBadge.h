#pragma once

#include <QWidget>

// A small cyan tag; its description is the hover help (tooltip). Main thread.
class InfoBadge : public QWidget
{
    Q_OBJECT

public:
    InfoBadge(const QString &text, const QString &description, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QString description() const { return m_description; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_description;
};
