#pragma once

#include <QPlainTextEdit>

// A multi-line text limited in UTF-8 bytes and in its characters, which refuses a typed line feed or tab
// and, when asked, any typing with a keyboard layout that the devices do not accept. Each proposed change
// is decided before it is made; the view posts "TMXTextViewDidChange" (object: the view) after every change.
class TMXTextView : public QPlainTextEdit
{
public:
    explicit TMXTextView(QWidget* parent = nullptr);

    const QString& allowedCharacters() const { return m_allowedCharacters; }
    void setAllowedCharacters(const QString& characters) { m_allowedCharacters = characters; }
    const QString& unallowedCharacters() const { return m_unallowedCharacters; }
    void setUnallowedCharacters(const QString& characters) { m_unallowedCharacters = characters; }
    bool isViolation(const QString& text) const;
    bool shouldHandleInputSource() const { return m_shouldHandleInputSource; }
    void setShouldHandleInputSource(bool handle) { m_shouldHandleInputSource = handle; }
    int lengthLimit() const { return m_lengthLimit; }
    // Stores the limit, sets the 13-point system font and makes the view decide on its changes.
    void setLengthLimit(int limit);

    static qsizetype getStringLength(const QString& text) { return text.toUtf8().size(); }
    static QString getString(const QPlainTextEdit* view) { return view->toPlainText(); }

    // Whether the change that puts replacement in place of the characters [start, start + length) may be
    // made (the check appends the replacement to the whole text).
    bool shouldChangeTextInRange(qsizetype start, qsizetype length, const QString& replacement);
    void didChangeText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool allowsReplacingSelection(const QString& replacement);

    QString m_allowedCharacters;
    QString m_unallowedCharacters;
    bool m_shouldHandleInputSource = false;
    int m_lengthLimit = 0;
    bool m_isOwnDelegate = false;
};
