#pragma once

#include <QLineEdit>

// A line edit that is its own delegate for editing notices, once made so: editing begins with the user's
// first change (after focus or after the last end), every user change follows, and editing ends on Return
// or when the field loses focus. Changes made by the program (setText) send nothing.
class TMXEditingField : public QLineEdit
{
public:
    explicit TMXEditingField(QWidget* parent = nullptr);

    bool isOwnDelegate() const { return m_isOwnDelegate; }

protected:
    void makeOwnDelegate() { m_isOwnDelegate = true; }

    // textBeforeEditing: the text shown just before the user's first change.
    virtual void controlTextDidBeginEditing(const QString& textBeforeEditing) { }
    virtual void controlTextDidChange() { }
    virtual void controlTextDidEndEditing() { }

    void focusOutEvent(QFocusEvent* event) override;

private:
    void textWasEdited(const QString& text);
    void endEditing();

    bool m_isOwnDelegate = false;
    bool m_editing = false;
    // The last two texts shown, to know the text before a user change whichever of Qt's two change
    // signals comes first.
    QString m_before;
    QString m_current;
};
