#pragma once

#include <QColor>
#include <QWidget>

class QLineEdit;

// The contract field of an analysis panel: a one-line field without a bezel of its own,
// padded inside a rounded, outlined fill of the elevated surface colour. Main thread.
class SymbolInputField : public QWidget
{
    Q_OBJECT

public:
    explicit SymbolInputField(const QString &placeholder, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }

    void setOutlineColor(const QColor &color);
    QColor outlineColor() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_edit;
    QColor m_outline;
};
