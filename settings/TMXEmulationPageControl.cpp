/*
 * Builds a view for each setting of an emulation page that has one, stacks the views from the top
 * and passes the settings page's questions and commands on to them. The list filled in the
 * constructor fixes the order, and layout, saving and the collecting of values walk that same
 * list. When an emulation chooser announces a change, the whole stack is laid out again at its new
 * height and the settings page is told to follow.
 */
#include "settings/TMXEmulationPageControl.h"

#include "settings/TMXButtonControl.h"
#include "settings/TMXCheckBoxControl.h"
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXDeviceSettingsView.h"
#include "settings/TMXEditBoxControl.h"
#include "settings/TMXEmulationControl.h"
#include "settings/TMXGroupControl.h"
#include "settings/TMXIpAddressControl.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXStaticControl.h"
#include "settings/TMXStepperControl.h"
#include "settings/TMXViewRegistry.h"
#include "settings/document/TMXSettingsConstants.h"

#include "platform/core/NotificationCenter.h"

#include <algorithm>

using namespace TMXSettings;

TMXEmulationPageControl* TMXEmulationPageControl::createControl(
    const std::shared_ptr<TMXEmulationPage>& emulation, TMXDeviceSettingsView* settingView)
{
    return new TMXEmulationPageControl(emulation, settingView);
}

TMXEmulationPageControl::TMXEmulationPageControl(
    const std::shared_ptr<TMXEmulationPage>& emulation, TMXDeviceSettingsView* settingView)
    : m_emulation(emulation), m_settingView(settingView)
{
    setFrameSize(850, 35);
    for (const auto& model : emulation->emulationControls()) {
        TMXView* view = nullptr;
        // The first cast that succeeds decides the view. An entry of a type not named here leaves
        // the view null, and so does a group that is not supported.
        if (const auto comboBox = std::dynamic_pointer_cast<TMXComboBox>(model)) {
            view = TMXComboBoxControl::createControl(comboBox, 0);
        } else if (const auto button = std::dynamic_pointer_cast<TMXButtonType>(model)) {
            view = TMXButtonControl::createControl(button, 0);
        } else if (const auto setting = std::dynamic_pointer_cast<TMXEmulationSetting>(model)) {
            view = TMXEmulationControl::createControl(setting, settingView);
            // A chooser can change its height with its choice, so its notification leads to a new
            // layout. Registering under this object lets the destructor drop these observers in
            // one call.
            NotificationCenter::defaultCenter().addObserver(this, kUpdateEmulationPageNotification,
                view->notificationObject(), [this](const Notification<TMXView>&) { updatePage(); });
        } else if (const auto number = std::dynamic_pointer_cast<TMXNumber>(model)) {
            view = TMXStepperControl::createControl(number, 0, false);
        } else if (const auto group = std::dynamic_pointer_cast<TMXGroup>(model)) {
            view = TMXGroupControl::createControl(group, false);
        } else if (const auto editBox = std::dynamic_pointer_cast<TMXEditBox>(model)) {
            view = TMXEditBoxControl::createControl(editBox, 0);
        } else if (const auto dateTime = std::dynamic_pointer_cast<TMXDateTime>(model)) {
            view = TMXDateTimeControl::createControl(dateTime, 0);
        } else if (const auto staticText = std::dynamic_pointer_cast<TMXStaticText>(model)) {
            view = TMXStaticControl::createControl(staticText);
        } else if (const auto address = std::dynamic_pointer_cast<TMXIpAddress>(model)) {
            view = TMXIpAddressControl::createControl(address, 0);
        } else if (const auto checkBox = std::dynamic_pointer_cast<TMXCheckBox>(model)) {
            view = TMXCheckBoxControl::createControl(checkBox, 0);
        } else if (const auto password = std::dynamic_pointer_cast<TMXPasswordEditBox>(model)) {
            view = TMXPasswordEditBoxControl::createControl(password, 0);
        }
        // Later walks over the list call each view without a null check, so a null must not get
        // in.
        if (view)
            m_viewArray.append(view);
    }
    drawPage();
}

TMXEmulationPageControl::~TMXEmulationPageControl()
{
    // The callbacks hold a plain pointer to this object and would call into freed memory if they
    // outlived it.
    NotificationCenter::defaultCenter().removeObserver(this);
}

int TMXEmulationPageControl::getHeightOfView() const
{
    int height = 0;
    for (const TMXView* view : m_viewArray)
        height += view->height();
    return height;
}

void TMXEmulationPageControl::updatePage()
{
    drawPage();
}

void TMXEmulationPageControl::drawPage()
{
    const int height = getHeightOfView();
    // The frame takes its new height first, as the positions below are worked out from that
    // height.
    setFrameSize(850, height);
    int y = 0;
    for (TMXView* view : std::as_const(m_viewArray)) {
        // Here y counts up from the bottom edge, so the first view gets the largest y. Heights of
        // 35 and 60 make 95: the first view lands at 95 - 0 - 35 = 60, the second at 95 - 35 - 60
        // = 0.
        addSubview(view, QRectF(0, height - y - view->height(), view->width(), view->height()));
        y += view->height();
    }
    // Until this page is among the settings page's child views there is nothing there to lay out
    // again, so the call is left out.
    if (m_settingView && m_settingView->childViews().contains(this))
        m_settingView->childViewSizeChanged();
}

void TMXEmulationPageControl::getAllChildViews(TMXViewMap& views)
{
    for (TMXView* view : std::as_const(m_viewArray)) {
        // Choosers and static texts are entered under their own control names, password fields are
        // left out, and the registry deals with the rest.
        if (auto* emulation = dynamic_cast<TMXEmulationControl*>(view))
            views.insert(emulation->emulationSetting()->controlName(), view);
        else if (auto* staticText = dynamic_cast<TMXStaticControl*>(view))
            views.insert(staticText->staticText()->controlName(), view);
        else if (!dynamic_cast<TMXPasswordEditBoxControl*>(view))
            TMXViewRegistry::addView(view, views);
    }
}

void TMXEmulationPageControl::updateControlCurrentValue(TMXValueMap& values)
{
    for (TMXView* view : std::as_const(m_viewArray)) {
        // Here the choosers are left out instead, while password fields do go to the registry,
        // unlike in getAllChildViews.
        if (auto* staticText = dynamic_cast<TMXStaticControl*>(view))
            values.insert(staticText->staticText()->controlName(), view->currentValue());
        else if (!dynamic_cast<TMXEmulationControl*>(view))
            TMXViewRegistry::addCurrentValue(view, values);
    }
}

bool TMXEmulationPageControl::isModified()
{
    return std::ranges::any_of(std::as_const(m_viewArray), &TMXView::isModified);
}

void TMXEmulationPageControl::setIsModified(bool modified)
{
    for (TMXView* view : std::as_const(m_viewArray))
        view->setIsModified(modified);
}

void TMXEmulationPageControl::saveValue()
{
    std::ranges::for_each(std::as_const(m_viewArray), &TMXView::saveValue);
}

void TMXEmulationPageControl::setDefaultValues()
{
    for (TMXView* view : std::as_const(m_viewArray))
        view->setDefaultValues();
    // Each view is marked, even one whose default equals what it already showed, and the page's
    // own notification goes out only after that.
    setIsModified(true);
    sendDefaultValueChangeNotification();
}

bool TMXEmulationPageControl::isDirty()
{
    return std::ranges::any_of(std::as_const(m_viewArray), &TMXView::isDirty);
}

bool TMXEmulationPageControl::isViolation()
{
    // Addresses placed directly on the page count here, whereas TMXGroupControl passes over those
    // inside a group.
    return std::ranges::any_of(std::as_const(m_viewArray), &TMXView::isViolation);
}
