#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXPaperSetting.h"

class QLabel;
class TMXPaperOptionRowView;

// The paper page as a table: a header of the device's four column titles, one row per tray, and the
// page's other settings below. 750 points wide.
class TMXPaperControl : public TMXView
{
public:
    static TMXPaperControl* createControl(const std::shared_ptr<TMXPaperSetting>& paperSetting);

    const std::shared_ptr<TMXPaperSetting>& paperSetting() const { return m_paperSetting; }
    const QList<TMXPaperOptionRowView*>& paperRowArray() const { return m_paperRowArray; }
    const QList<TMXView*>& childControlsViewArray() const { return m_childControlsViewArray; }
    QWidget* headerView() const { return m_headerView; }
    int getHeightOfView() const;

    void getAllChildViews(TMXViewMap& views) override;
    void updateControlCurrentValue(TMXValueMap& values) override;
    bool isModified() override;
    void setIsModified(bool modified) override;
    void saveValue() override;
    void setDefaultValues() override;
    bool isViolation() override;
    bool isDirty() override;

private:
    explicit TMXPaperControl(const std::shared_ptr<TMXPaperSetting>& paperSetting);
    QList<TMXView*> allViews() const;

    std::shared_ptr<TMXPaperSetting> m_paperSetting;
    QWidget* m_headerView = nullptr;
    QList<TMXPaperOptionRowView*> m_paperRowArray;
    QList<TMXView*> m_childControlsViewArray;
};
