#pragma once

#include <QFont>
#include <QWidget>

class TextLabel;

// The texts of a welcome or empty-state card, centred one above the other 16 points apart: a
// title, a description in the callout font and the secondary text colour that wraps rather than
// being cut, and a line in the error colour that tells why the last scan failed, so a failure
// never reads as "nothing found"; that line takes no room while there is nothing to tell.
// Main thread.
class CardTexts : public QWidget
{
    Q_OBJECT

public:
    // `name` leads the parts' object names ("welcome" gives welcomeTitle, welcomeDescription
    // and welcomeError).
    CardTexts(const QString &title, const QFont &titleFont, const QString &description, const QString &name,
              QWidget *parent = nullptr);

    void setErrorText(const QString &text);
    TextLabel *titleLabel() const { return m_title; }
    TextLabel *descriptionLabel() const { return m_description; }
    TextLabel *errorLabel() const { return m_error; }

private:
    TextLabel *m_title;
    TextLabel *m_description;
    TextLabel *m_error;
};
