#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXPasswordPopup.h"

class TMXPasswordEditBoxControl;

// The password boxes of a pass-code pop-up. It is never laid out on the page or in a group: a ShowWindow
// rule shows it in a TMXPopupWindow. 500 points wide.
class TMXPopupViewControl : public TMXView
{
public:
    static TMXPopupViewControl* createControl(
        const std::shared_ptr<TMXControl>& tmxControl, int xIndentPosition);

    const std::shared_ptr<TMXControl>& tmxControl() const { return m_tmxControl; }
    const QList<TMXPasswordEditBoxControl*>& viewArray() const { return m_viewArray; }
    int getHeightOfView() const;
    // The box of that name; null for none.
    TMXPasswordEditBoxControl* getControlForName(const QString& name) const;

    void getAllChildViews(TMXViewMap& views) override;
    void resetView();
    void saveValue() override;
    // The pass code's length and its confirmation; a refusal tells the user.
    bool validateValues() override;
    bool isDirty() override { return false; }

private:
    explicit TMXPopupViewControl(const std::shared_ptr<TMXControl>& tmxControl);

    std::shared_ptr<TMXControl> m_tmxControl;
    QList<TMXPasswordEditBoxControl*> m_viewArray;
};
