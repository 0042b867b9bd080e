#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXHelpText.h"

class QLabel;

// A help note under a button: wrapped text in a small font, 540 points wide and as high as the text needs
// at 500 points.
class TMXHelpControl : public TMXView
{
public:
    static TMXHelpControl* createControl(const std::shared_ptr<TMXHelpText>& help);

    QLabel* help() const { return m_help; }
    bool isDirty() override { return false; }

private:
    explicit TMXHelpControl(const std::shared_ptr<TMXHelpText>& help);

    QLabel* m_help = nullptr;
};
