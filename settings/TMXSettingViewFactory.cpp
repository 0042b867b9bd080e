/*
 * Chooses the view for a settings model object by testing its runtime type, the first match
 * winning. createTMXView serves the top level of a page, createNestedView the inside of dialogs
 * and emulation pages with a shorter list of types. A model that matches no test gives null, so
 * callers have to allow for that.
 */
#include "settings/TMXSettingViewFactory.h"

#include "settings/TMXButtonControl.h"
#include "settings/TMXCheckBoxControl.h"
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXDialogButtonControl.h"
#include "settings/TMXEditBoxControl.h"
#include "settings/TMXEmulationControl.h"
#include "settings/TMXEmulationPageControl.h"
#include "settings/TMXGroupControl.h"
#include "settings/TMXPaperControl.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXPopupViewControl.h"
#include "settings/TMXStaticControl.h"
#include "settings/TMXStepperControl.h"

#include <typeinfo>

TMXView* TMXSettingViewFactory::createTMXView(
    const std::shared_ptr<TMXControl>& model, TMXDeviceSettingsView* settingView)
{
    // Needed for the typeid test further down, which dereferences the model; the casts alone would
    // simply give null.
    if (!model)
        return nullptr;
    if (const auto comboBox = std::dynamic_pointer_cast<TMXComboBox>(model))
        return TMXComboBoxControl::createControl(comboBox, 0);
    if (const auto editBox = std::dynamic_pointer_cast<TMXEditBox>(model))
        return TMXEditBoxControl::createControl(editBox, 0);
    if (const auto dateTime = std::dynamic_pointer_cast<TMXDateTime>(model))
        return TMXDateTimeControl::createControl(dateTime, 0);
    // False selects the page layout of the stepper, 700 wide; the paper layout is 280 wide.
    if (const auto number = std::dynamic_pointer_cast<TMXNumber>(model))
        return TMXStepperControl::createControl(number, 0, false);
    if (const auto group = std::dynamic_pointer_cast<TMXGroup>(model))
        return TMXGroupControl::createControl(group, false);
    if (const auto checkBox = std::dynamic_pointer_cast<TMXCheckBox>(model))
        return TMXCheckBoxControl::createControl(checkBox, 0);
    // Has to stand before the TMXButtonType test, which would take a dialog button as a plain one.
    // The match is exact: a class derived from TMXDialogButton goes on to the tests below.
    if (typeid(*model) == typeid(TMXDialogButton))
        return TMXDialogButtonControl::createControl(std::static_pointer_cast<TMXDialogButton>(model), 0);
    if (const auto button = std::dynamic_pointer_cast<TMXButtonType>(model))
        return TMXButtonControl::createControl(button, 0);
    // Only the two emulation views are given the settings view; the others are built from their
    // model alone.
    if (const auto emulation = std::dynamic_pointer_cast<TMXEmulationSetting>(model))
        return TMXEmulationControl::createControl(emulation, settingView);
    if (const auto paper = std::dynamic_pointer_cast<TMXPaperSetting>(model))
        return TMXPaperControl::createControl(paper);
    if (const auto password = std::dynamic_pointer_cast<TMXPasswordEditBox>(model))
        return TMXPasswordEditBoxControl::createControl(password, 0);
    if (const auto page = std::dynamic_pointer_cast<TMXEmulationPage>(model))
        return TMXEmulationPageControl::createControl(page, settingView);
    // Built here like the others although it has no place on the page: the view is made ahead and
    // stays out of the layout until a window borrows it.
    if (const auto popup = std::dynamic_pointer_cast<TMXPasswordPopup>(model))
        return TMXPopupViewControl::createControl(popup, 0);
    return nullptr;
}

TMXView* TMXSettingViewFactory::createNestedView(
    const std::shared_ptr<TMXControl>& model, bool shortSeparatorLine)
{
    // No null check is needed here: a cast of a null pointer gives null, so a null model falls
    // through to the end.
    if (const auto comboBox = std::dynamic_pointer_cast<TMXComboBox>(model))
        return TMXComboBoxControl::createControl(comboBox, 0);
    // The separator choice reaches groups only; the other types ignore it.
    if (const auto group = std::dynamic_pointer_cast<TMXGroup>(model))
        return TMXGroupControl::createControl(group, shortSeparatorLine);
    if (const auto staticText = std::dynamic_pointer_cast<TMXStaticText>(model))
        return TMXStaticControl::createControl(staticText);
    if (const auto checkBox = std::dynamic_pointer_cast<TMXCheckBox>(model))
        return TMXCheckBoxControl::createControl(checkBox, 0);
    if (const auto number = std::dynamic_pointer_cast<TMXNumber>(model))
        return TMXStepperControl::createControl(number, 0, false);
    if (const auto button = std::dynamic_pointer_cast<TMXButtonType>(model))
        return TMXButtonControl::createControl(button, 0);
    return nullptr;
}
