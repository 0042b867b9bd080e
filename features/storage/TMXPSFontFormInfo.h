/*
 * Holds a row's title, kind and check mark as plain values; the kind is stored as given, without
 * validation.
 */
#pragma once

#include <QString>

// One row of the PostScript font-and-form list.
class TMXPSFontFormInfo
{
public:
    TMXPSFontFormInfo(const QString& title, const QString& type) : m_title(title), m_type(type) { }

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // "Font" or "Form".
    const QString& type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }

private:
    QString m_title;
    QString m_type;
    // Not a constructor argument: a new row starts unchecked until setIsSelected is called.
    bool m_isSelected = false;
};
