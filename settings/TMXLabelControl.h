#pragma once

#include "settings/TMXView.h"

class QFrame;
class TMXSettingLabel;

// The title of a group: bold and followed by a separator line, or plain with ":" appended (a subgroup).
// 950 by 35 points.
class TMXLabelControl : public TMXView
{
public:
    static TMXLabelControl* createControl(const QString& title, bool isBold, bool shortSeperatorLine);

    void setLabel(const QString& text);
    bool isShortSeperatorLine() const { return m_shortSeperatorLine; }
    void setShortSeperatorLine(bool shortLine) { m_shortSeperatorLine = shortLine; }
    TMXSettingLabel* label() const { return m_label; }
    // Null for a plain title.
    QFrame* separator() const { return m_separator; }
    bool isDirty() override { return false; }

private:
    TMXLabelControl(const QString& title, bool isBold, bool shortSeperatorLine);

    TMXSettingLabel* m_label = nullptr;
    QFrame* m_separator = nullptr;
    bool m_shortSeperatorLine = false;
};
