#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXEmulationPage.h"

class TMXDeviceSettingsView;

// The view of an emulation page: its settings and its emulation choosers stacked from the top. It grows and
// shrinks with the chosen emulation and tells the settings page to lay out again. 850 points wide.
class TMXEmulationPageControl : public TMXView
{
public:
    static TMXEmulationPageControl* createControl(
        const std::shared_ptr<TMXEmulationPage>& emulation, TMXDeviceSettingsView* settingView);
    ~TMXEmulationPageControl() override;

    const std::shared_ptr<TMXEmulationPage>& emulation() const { return m_emulation; }
    const QList<TMXView*>& viewArray() const { return m_viewArray; }
    int getHeightOfView() const;
    void updatePage();

    void getAllChildViews(TMXViewMap& views) override;
    void updateControlCurrentValue(TMXValueMap& values) override;
    bool isModified() override;
    void setIsModified(bool modified) override;
    void saveValue() override;
    void setDefaultValues() override;
    bool isDirty() override;
    bool isViolation() override;

private:
    TMXEmulationPageControl(
        const std::shared_ptr<TMXEmulationPage>& emulation, TMXDeviceSettingsView* settingView);
    void drawPage();

    std::shared_ptr<TMXEmulationPage> m_emulation;
    QList<TMXView*> m_viewArray;
    TMXDeviceSettingsView* m_settingView = nullptr;
};
