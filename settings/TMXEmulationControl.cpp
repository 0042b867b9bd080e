/*
 * Shows one emulation's settings at a time under a chooser while holding the views of all
 * emulations. The constructor makes them once, hidden, and files them by the entry's display
 * string; loadPage() swaps the shown list and sizes the frame. A new choice goes through
 * loadPage(), then the typeface rules, then a notification. Those rules look up just the shown
 * views, whereas enabling, saving, defaults and the state checks run over every emulation's.
 */
#include "settings/TMXEmulationControl.h"

#include "settings/TMXComboBoxControl.h"
#include "settings/TMXSettingViewFactory.h"
#include "settings/TMXStepperControl.h"
#include "settings/document/TMXSettingsConstants.h"
#include "settings/document/TMXSettingsNotifications.h"

#include "app/shell/TMXPopUpButton.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/LowerLeftFrame.h"

#include <algorithm>

using namespace TMXSettings;

TMXEmulationControl* TMXEmulationControl::createControl(
    const std::shared_ptr<TMXEmulationSetting>& emulationSetting, TMXDeviceSettingsView*)
{
    auto* view = new TMXEmulationControl(emulationSetting);
    // Runs once the constructor has loaded the first page, because the rules search only the shown
    // views.
    view->initDependentControl();
    return view;
}

TMXEmulationControl::TMXEmulationControl(const std::shared_ptr<TMXEmulationSetting>& emulationSetting)
    : m_emulationSetting(emulationSetting)
{
    setFrameSize(700, 35);
    m_childView = new QWidget(this);
    const auto chooser = emulationSetting->emulationComboBox();
    if (!chooser)
        return;
    for (const auto& entry : chooser->comboEntries()) {
        QList<TMXView*> views;
        if (const auto page = emulationSetting->emulationPages().value(entry->entryDisplayString())) {
            for (const auto& control : page->childControls()) {
                if (TMXView* view = TMXSettingViewFactory::createNestedView(control, false)) {
                    view->setParent(this);
                    view->hide();
                    views.append(view);
                }
            }
        }
        // An entry without a page gets an empty list, so loadPage() still knows its key. Display
        // strings must differ, as an equal key would replace the earlier list.
        m_allControls.insert(entry->entryDisplayString(), views);
    }
    m_comboBoxControl = TMXComboBoxControl::createControl(chooser, 0);
    m_comboBoxControl->setParent(this);
    // Choosing an emulation only shows its settings: the chooser is never modified nor written back.
    m_comboBoxControl->setAction([this] { selectionChanged(); });
    const auto chosen = chooser->getComboEntryForValue(m_comboBoxControl->currentValue());
    loadPage(chosen ? chosen->entryDisplayString() : QString());
    // No sender is named, so the handler has to pick out the typeface entries itself. The
    // destructor removes the observer because the lambda holds this.
    NotificationCenter::defaultCenter().addObserver(this, kComboControlOptionalAttributesNotification,
        nullptr, [this](const Notification<TMXComboEntry>& notice) {
            tmxComboControlOptionalAttributes(notice);
        });
}

TMXEmulationControl::~TMXEmulationControl()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

int TMXEmulationControl::getHeightOfView() const
{
    int height = 0;
    for (const TMXView* view : m_viewArray)
        height += view->height();
    return height;
}

QString TMXEmulationControl::currentValue()
{
    return m_comboBoxControl ? m_comboBoxControl->currentValue() : QString();
}

void TMXEmulationControl::loadPage(const QString& key)
{
    // An unknown key leaves no shown views, so later lookups by name find nothing.
    if (!m_allControls.contains(key)) {
        for (TMXView* view : std::as_const(m_viewArray))
            view->hide();
        m_viewArray.clear();
        return;
    }
    for (TMXView* view : std::as_const(m_viewArray))
        view->hide();
    m_viewArray = m_allControls.value(key);
    // Views of 35 and 60 give a height of 95 and a frame of 130: the chooser sits at 95, the views
    // at 60 and 0.
    const int height = getHeightOfView();
    setFrameSize(700, height + 35);
    addSubview(m_comboBoxControl, QRectF(0, height, m_comboBoxControl->width(), 35));
    addSubview(m_childView, QRectF(0, 0, 700, height));
    int y = 0;
    for (TMXView* view : std::as_const(m_viewArray)) {
        view->setParent(m_childView);
        LowerLeftFrame::setFrame(
            view, QRectF(25, height - y - view->height(), view->width(), view->height()));
        // setParent() hides a widget, so show() has to follow it.
        view->show();
        y += view->height();
    }
}

void TMXEmulationControl::selectionChanged()
{
    const auto entry = m_emulationSetting->emulationComboBox()->getComboEntryForValue(currentValue());
    // The page is swapped before the rules run on it, and the notification comes last so that
    // listeners find the new height.
    loadPage(entry ? entry->entryDisplayString() : QString());
    initDependentControl();
    NotificationCenter::defaultCenter().postNotificationName(
        kUpdateEmulationPageNotification, notificationObject());
}

TMXView* TMXEmulationControl::getControlForName(const QString& name) const
{
    // Combo boxes and steppers are matched, the two kinds that the typeface rules change; a view
    // of another kind is not found even under its own name.
    for (TMXView* view : m_viewArray) {
        if (auto* combo = dynamic_cast<TMXComboBoxControl*>(view);
            combo && combo->comboBox()->controlName() == name)
            return view;
        if (auto* stepper = dynamic_cast<TMXStepperControl*>(view);
            stepper && stepper->number()->controlName() == name)
            return view;
    }
    return nullptr;
}

void TMXEmulationControl::initDependentControl()
{
    auto* typeface = dynamic_cast<TMXComboBoxControl*>(getControlForName(kPCLTypeface));
    if (!typeface)
        return;
    const auto entry = typeface->comboBox()->getComboEntryForValue(typeface->currentValue());
    if (!entry || !entry->hasOptionalAttributes())
        return;
    // Passing true keeps the pitch and point size already in the steppers and only sets whether
    // they are enabled.
    updateDependentControls(*entry, true);
    restrictSymbolSets(*entry);
}

void TMXEmulationControl::updateDependentControls(const TMXComboEntry& typeface, bool isIntialisation)
{
    // A typeface whose attributes lack the flag disables Courier, since a missing attribute reads
    // as a null string.
    if (auto* courier = dynamic_cast<TMXComboBoxControl*>(getControlForName(kPCLCourier));
        courier && typeface.hasOptionalAttributes())
        courier->setEnabled(typeface.optionalAttributes().value(kCOURIERFLAG) == kTRUE);
    const auto applySize = [&](const QLatin1String& control, const QLatin1String& node) {
        auto* stepper = dynamic_cast<TMXStepperControl*>(getControlForName(control));
        if (!stepper)
            return;
        const QString size = typeface.getValueForNode(node);
        // After a user's choice, a size of 12 marked read-only puts 12 in the stepper and locks
        // it; at initialisation the value stays and just the lock applies. Without the mark the
        // stepper is enabled.
        if (!isIntialisation && !size.isNull())
            stepper->setStringValue(size);
        stepper->setEnabled(typeface.getValueForAttribute(kREADONLY, node) != kTRUE);
    };
    applySize(kPCLPitch, kPITCHSIZE);
    applySize(kPCLPointSize, kPOINTSIZE);
}

void TMXEmulationControl::restrictSymbolSets(const TMXComboEntry& typeface)
{
    auto* symbolSet = dynamic_cast<TMXComboBoxControl*>(getControlForName(kPCLSymbolSet));
    if (!symbolSet || !typeface.optionalAttributes().contains(kCATEGORY))
        return;
    // Typeface categories 1,3 against symbol sets X (1,2), Y (2) and Z (3) give X and Z. Parts are
    // compared exactly, blanks included, and a set that matches two categories is listed twice.
    QStringList values;
    for (const QString& category : typeface.optionalAttributes().value(kCATEGORY).split(QLatin1Char(','))) {
        for (const auto& entry : symbolSet->comboBox()->comboEntries()) {
            const QStringList symbols = entry->optionalAttributes().value(kSYMBOL).split(QLatin1Char(','));
            if (symbols.contains(category))
                values.append(entry->entryValue());
        }
    }
    symbolSet->setValuesForControlName(symbolSet->comboBox()->controlName(), values);
}

void TMXEmulationControl::tmxComboControlOptionalAttributes(const Notification<TMXComboEntry>& notification)
{
    const TMXComboEntry* entry = notification.object;
    if (!entry || !entry->entryValue().startsWith(kPCLTypefacePrefix))
        return;
    updateDependentControls(*entry, false);
    restrictSymbolSets(*entry);
}

QList<TMXView*> TMXEmulationControl::allViews() const
{
    // The chooser is not in this list, so saving and the state checks pass over it.
    QList<TMXView*> views;
    for (const auto& list : m_allControls)
        views += list;
    return views;
}

void TMXEmulationControl::setEnabled(bool enabled)
{
    if (m_comboBoxControl)
        m_comboBoxControl->setEnabled(enabled);
    for (TMXView* view : allViews())
        view->setEnabled(enabled);
}

bool TMXEmulationControl::isModified()
{
    return std::ranges::any_of(allViews(), &TMXView::isModified);
}

void TMXEmulationControl::setIsModified(bool modified)
{
    for (TMXView* view : allViews())
        view->setIsModified(modified);
}

void TMXEmulationControl::saveValue()
{
    std::ranges::for_each(allViews(), &TMXView::saveValue);
}

void TMXEmulationControl::setDefaultValues()
{
    for (const auto& views : std::as_const(m_allControls)) {
        for (TMXView* view : views)
            view->setDefaultValues();
        // Defaults are given twice because the rules depend on the typeface: the first pass sets
        // it, the rules then fit the shown emulation's symbol sets to it, and the second pass sets
        // the defaults again over what they changed.
        initDependentControl();
        for (TMXView* view : views)
            view->setDefaultValues();
    }
    for (TMXView* view : std::as_const(m_viewArray))
        view->setIsModified(true);
    sendDefaultValueChangeNotification();
}

bool TMXEmulationControl::isDirty()
{
    return std::ranges::any_of(allViews(), &TMXView::isDirty);
}

bool TMXEmulationControl::isViolation()
{
    // A refused value on a hidden emulation counts too, since saveValue() would write it.
    return std::ranges::any_of(allViews(), &TMXView::isViolation);
}
