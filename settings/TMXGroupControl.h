#pragma once

#include "settings/TMXView.h"
#include "settings/document/TMXGroup.h"

// The view of a group: an optional title and one view per child setting, stacked from the top (the children
// 25 points in after a title). Passes the page's questions and commands to its children. 850 points wide.
class TMXGroupControl : public TMXView
{
public:
    // Null for a group that is not supported.
    static TMXGroupControl* createControl(const std::shared_ptr<TMXGroup>& group, bool shortSeperatorLine);

    const std::shared_ptr<TMXGroup>& group() const { return m_group; }
    // The title first when there is one, then the children's views.
    const QList<TMXView*>& viewArray() const { return m_viewArray; }
    int getHeightOfView() const;

    void setEnabled(bool enabled) override;
    bool isModified() override;
    void setIsModified(bool modified) override;
    void setValuesForControlName(const QString& controlName, const QVariant& values) override;
    void resetValues() override;
    void notifyChange() override;
    void setDefaultValues() override;
    void saveValue() override;
    void populateData() override;
    bool isDirty() override;
    // No when no child was asked.
    bool validateValues() override;
    bool isViolation() override;
    void getAllChildViews(TMXViewMap& views) override;
    void updateControlCurrentValue(TMXValueMap& values) override;
    // The addresses of the IP-address views inside (the address, mask and gateway are the page's); a
    // refusal tells the user.
    bool validateAllIPAddressControls();

    // The view of one child setting inside a group (indent 25); null for a setting without one.
    static TMXView* createChildView(const std::shared_ptr<TMXControl>& entry, bool shortSeperatorLine);

private:
    TMXGroupControl(const std::shared_ptr<TMXGroup>& group, bool shortSeperatorLine);
    // The views that are laid out and saved: all but pass-code pop-ups.
    QList<TMXView*> placedViews() const;

    std::shared_ptr<TMXGroup> m_group;
    QList<TMXView*> m_viewArray;
};
