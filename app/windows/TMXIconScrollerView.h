#pragma once

#include "app/windows/TMXAppController.h"
#include "app/windows/TMXClipView.h"

class TMXButton;

// The advanced window's horizontal strip of the user's chosen applications (the application box of
// application management). A button never straddles a page: one that would is moved to the next page.
class TMXIconScrollerView : public TMXClipView
{
public:
    static constexpr int kTitlePointSize = 12;

    TMXIconScrollerView(const QSizeF& size, QWidget* parent);

    // Shows the application box of the preferences.
    void awakeFromNib();
    void updateViewWithContentArray(const TMXAppInfoArray& applications);
    const TMXAppInfoArray& applications() const { return m_applications; }
    void updateViewFromPreferences() override;
    void setButtonWithTitle(TMXButton* button, const QString& title, const QPixmap& iconImage,
                            const QString& message);
    // Opens the button's application: the order-supplies window for an empty path, a web address in the
    // browser, an existing file with its application; otherwise the not-found alert.
    void launchApp(TMXButton* button);
    // After a resize: the container and forward arrow for the new width, then the same contents again.
    void viewDidEndLiveResize();

protected:
    qsizetype contentsCount() const override { return m_applications.size(); }

private:
    void setInitialFrames(const QSizeF& size);

    TMXAppInfoArray m_applications;
};
