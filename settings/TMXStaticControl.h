#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXStaticText.h"

class QLabel;

// The view of a static text: its caption and the value, not editable. 700 by 35 points.
class TMXStaticControl : public TMXView
{
public:
    static TMXStaticControl* createControl(const std::shared_ptr<TMXStaticText>& staticText);

    const std::shared_ptr<TMXStaticText>& staticText() const { return m_staticText; }

    QString currentValue() override;
    void setEnabled(bool enabled) override;
    bool isDirty() override { return false; }

private:
    explicit TMXStaticControl(const std::shared_ptr<TMXStaticText>& staticText);

    std::shared_ptr<TMXStaticText> m_staticText;
    QLabel* m_label = nullptr;
    QLabel* m_textValue = nullptr;
};
