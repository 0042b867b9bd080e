#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXComboEntry.h"
#include "settings/document/TMXEmulationSetting.h"

#include "platform/core/NotificationName.h"

class TMXComboBoxControl;
class TMXDeviceSettingsView;
template <typename Sender>
struct Notification;

namespace TMXSettings {

// An emulation view changed its page; the object is the view.
inline constexpr NotificationName<TMXView> kUpdateEmulationPageNotification("UpdateEmulationPage");

} // namespace TMXSettings

// The emulation chooser and the settings of the emulation it shows, 25 points in below it. The views of
// every emulation live as long as this view, so values given on a hidden emulation are kept and saved.
// Applies the PCL typeface rules to the shown emulation's symbol set, Courier, pitch and point size.
// 700 points wide.
class TMXEmulationControl : public TMXView
{
public:
    static TMXEmulationControl* createControl(
        const std::shared_ptr<TMXEmulationSetting>& emulationSetting, TMXDeviceSettingsView* settingView);
    ~TMXEmulationControl() override;

    const std::shared_ptr<TMXEmulationSetting>& emulationSetting() const { return m_emulationSetting; }
    TMXComboBoxControl* comboBoxControl() const { return m_comboBoxControl; }
    // The views of the shown emulation.
    const QList<TMXView*>& viewArray() const { return m_viewArray; }
    int getHeightOfView() const;

    // The chosen emulation's entry value.
    QString currentValue() override;
    bool isEmulationView() const override { return true; }
    void loadPage(const QString& key);
    void selectionChanged();
    void initDependentControl();
    void updateDependentControls(const TMXComboEntry& typeface, bool isIntialisation);
    // The shown emulation's top-level view of that control name; null for none.
    TMXView* getControlForName(const QString& name) const;

    void setEnabled(bool enabled) override;
    bool isModified() override;
    void setIsModified(bool modified) override;
    void saveValue() override;
    void setDefaultValues() override;
    bool isDirty() override;
    bool isViolation() override;

private:
    TMXEmulationControl(const std::shared_ptr<TMXEmulationSetting>& emulationSetting);
    QList<TMXView*> allViews() const;
    void restrictSymbolSets(const TMXComboEntry& typeface);
    void tmxComboControlOptionalAttributes(const Notification<TMXComboEntry>& notification);

    std::shared_ptr<TMXEmulationSetting> m_emulationSetting;
    TMXComboBoxControl* m_comboBoxControl = nullptr;
    QWidget* m_childView = nullptr;
    QList<TMXView*> m_viewArray;
    // Emulation display string to its views.
    QMap<QString, QList<TMXView*>> m_allControls;
};
