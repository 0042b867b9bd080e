#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXTrayInfo.h"

class QLabel;
class TMXPopUpButton;
class TMXStepperControl;

// One tray of the paper table: its name, a pop-up of paper sizes, one of paper types, and width and height
// steppers usable only while a custom size is chosen. 750 by 80 points.
class TMXPaperOptionRowView : public TMXView
{
public:
    explicit TMXPaperOptionRowView(const std::shared_ptr<TMXTrayInfo>& trayInfo);

    const std::shared_ptr<TMXTrayInfo>& trayInfo() const { return m_trayInfo; }
    TMXPopUpButton* paperSizePopup() const { return m_paperSizePopup; }
    TMXPopUpButton* paperTypePopup() const { return m_paperTypePopup; }
    // Null when the tray has no such number.
    TMXStepperControl* paperWidth() const { return m_paperWidth; }
    TMXStepperControl* paperHeight() const { return m_paperHeight; }
    QString getCurrentValueNodeName() const;

    void selectionChanged();
    void valueChanged();
    void setEnabledForCustomPaper();
    void setValuesForControlName(const QString& controlName, const QVariant& values) override;
    void saveValue() override;
    void setDefaultValues() override;
    bool isDirty() override;
    bool isViolation() override;
    void getAllChildViews(TMXViewMap& views) override;
    void updateControlCurrentValue(TMXValueMap& values) override;

private:
    void fillSizes(const QStringList* allowed);
    void fillTypes(const QStringList* allowed);

    std::shared_ptr<TMXTrayInfo> m_trayInfo;
    QLabel* m_trayTitle = nullptr;
    TMXPopUpButton* m_paperSizePopup = nullptr;
    TMXPopUpButton* m_paperTypePopup = nullptr;
    QWidget* m_customView = nullptr;
    TMXStepperControl* m_paperWidth = nullptr;
    TMXStepperControl* m_paperHeight = nullptr;
};
