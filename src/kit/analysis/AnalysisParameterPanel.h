#pragma once

#include "SurfaceCard.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class ChoiceChip;
class QLineEdit;
class SelectionCheckBox;
class SymbolImage;
class SymbolInputField;
class TextLabel;

// The parameter panel of an analysis screen: the contract field with its quick picks and
// format hint, the two period buttons and a checkbox per selectable name (factors or
// indicators). It keeps nothing of its own: it shows what it is given (the model's values)
// and reports every edit and press, which the screen writes into the model. Main thread.
class AnalysisParameterPanel : public SurfaceCard
{
    Q_OBJECT

public:
    // The size of the panel's symbol images (check boxes, format hint), in points.
    static constexpr double kSymbolPointSize = 13;

    static const QStringList kQuickPicks;
    static const QStringList kPeriods;

    // `selectionCaption` heads the checkboxes, one per name in `selectionNames`, in that
    // order; `selectionSectionName` names their group.
    AnalysisParameterPanel(const QString &selectionCaption, const QStringList &selectionNames,
                           const QString &selectionSectionName, QWidget *parent = nullptr);

    void setSymbol(const QString &symbol);
    void setPeriod(const QString &period);
    void setSelection(const QSet<QString> &selection);

    // "15分钟" for "15m", "4小时" for "4h", any other text unchanged.
    static QString getPeriodDescription(const QString &period);
    // The hint's and the outline's rule: ends with "USDT" and is longer than 4 characters
    // (counted as a reader sees them).
    static bool looksLikeContract(const QString &symbol);
    // The start button's rule: nothing runs, something is selected, the symbol ends with
    // "USDT".
    static bool canStart(bool isLoading, bool nothingSelected, const QString &symbol);

    QLineEdit *symbolEdit() const;
    SymbolInputField *symbolField() const { return m_field; }

signals:
    // Every edit of the field, upper-cased.
    void symbolEdited(const QString &symbol);
    void periodChosen(const QString &period);
    // The whole new selection after a checkbox was pressed.
    void selectionChanged(const QSet<QString> &selection);

private:
    QWidget *contractInputSection();
    QWidget *periodSelectionSection();
    QWidget *selectionSection(const QString &caption, const QStringList &names, const QString &name);
    void toggle(const QString &name);

    SymbolInputField *m_field = nullptr;
    QWidget *m_hint = nullptr;
    SymbolImage *m_hintSymbol = nullptr;
    TextLabel *m_hintText = nullptr;
    QList<ChoiceChip *> m_quickPicks;
    QList<ChoiceChip *> m_periods;
    QList<SelectionCheckBox *> m_checkBoxes;
    QSet<QString> m_selection;
};
