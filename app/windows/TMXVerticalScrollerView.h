#pragma once

#include "app/shell/TMXButton.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXClipView.h"

#include <QPointer>

#include <QLabel>

// The basic window's vertical strip of companion applications: the entries of the companion list file
// "DirectApplication.plist" and the vendor's printer entry, each a button with its icon and a label. The
// scanning-application and device web-service buttons launch through the controller by their tags.
class TMXVerticalScrollerView : public TMXClipView
{
public:
    static constexpr int kButtonHeight = 42;
    static constexpr int kIconSide = 26;

    TMXVerticalScrollerView(const QSizeF& size, QWidget* parent);

    // The list file's entries (without the scanning application when it is not installed) and the vendor's
    // printer entry.
    TMXAppInfoArray getApplicationsArray() const;
    void loadViewApplications();
    // The entries for the selected printer: no web service for a USB printer, no scanning application
    // without scanning.
    void upadateAppsScrollView(bool isScanPresent);
    // Only the vendor's printer entry stays.
    void disableAllDirectMenuAppButtons();
    void updateViewWithContentArray(const TMXAppInfoArray& applications);
    const TMXAppInfoArray& applications() const { return m_applications; }
    void updateViewFromPreferences() override;
    void setReferencesForButton(TMXButton* button, QLabel* textField);
    void launchApp(TMXButton* button);

    TMXButton* mwsToMacButton() const { return m_mwsToMacButton; }
    TMXButton* tessaryButton() const { return m_tessaryButton; }
    QLabel* mwsButtonTitleField() const { return m_mwsButtonTitleField; }
    QLabel* scanButtonTitleField() const { return m_scanButtonTitleField; }

protected:
    qsizetype contentsCount() const override { return m_applications.size(); }

private:
    static bool isWebServiceName(const QString& name);

    TMXAppInfoArray m_applications;
    QPointer<TMXButton> m_mwsToMacButton;
    QPointer<TMXButton> m_tessaryButton;
    QPointer<QLabel> m_mwsButtonTitleField;
    QPointer<QLabel> m_scanButtonTitleField;
};
