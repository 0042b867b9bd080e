/*
 * Shows one tray's settings and carries the choices back to the tray's model. The pop-ups are
 * filled from the model's entries, and a later allow-list can narrow them without losing a choice
 * that is still valid. A user's choice marks the row modified and posts a change, and a change of
 * size also switches the width and height steppers on or off. The model keeps its old values until
 * saveValue() runs, which is what lets isDirty() compare the two. Any of the tray's four settings
 * may be missing, so the methods test for null before using them.
 */
#include "settings/TMXPaperOptionRowView.h"

#include "settings/TMXLabelControl.h"
#include "settings/TMXStepperControl.h"
#include "settings/document/TMXComboBox.h"
#include "settings/document/TMXPaperSize.h"
#include "settings/document/TMXPaperSizeEntry.h"
#include "settings/document/TMXSettingsConstants.h"

#include "app/shell/TMXPopUpButton.h"
#include "app/shell/TMXShellServices.h"
#include "platform/gui/LowerLeftFrame.h"

#include <QLabel>

#include <tuple>

using namespace TMXSettings;

namespace {
constexpr int kRowWidth = 750;
constexpr int kRowHeight = 80;

// Fills the pop-up with the entries, (value, display text) each: without an allow-list all of them with the
// setting's current value chosen; with one only the allowed, keeping the choice while it stays allowed and
// else taking the first.
template <typename Entries, typename DisplayText>
void fillPopUp(TMXPopUpButton* popUp, const Entries& entries, DisplayText displayText, const QString& current,
               const QStringList* allowed)
{
    // Read before the items are removed, because clearing the pop-up also clears its selection.
    const QString selected = popUp->identifierOfSelectedItem();
    popUp->removeAllItems();
    for (const auto& entry : entries) {
        if (!allowed || allowed->contains(entry->entryValue()))
            popUp->addItemWithIdentifier(
                entry->entryValue(), TMXShellServices::translated(displayText(*entry)));
    }
    // Without a list the model decides the choice; with one, what the user last saw selected does,
    // even if it is not saved yet.
    const QString wanted = allowed ? selected : current;
    popUp->selectItemWithIdentifier(wanted);
    // With B chosen among A, B and C and only A and C allowed, B cannot be selected again and A is
    // taken. First means first in the order of the entries, not of the allow-list. The count test
    // covers a list that allows none of the entries and leaves the pop-up empty.
    if (allowed && popUp->identifierOfSelectedItem() != wanted && popUp->count() > 0)
        popUp->setCurrentIndex(0);
}

} // namespace

TMXPaperOptionRowView::TMXPaperOptionRowView(const std::shared_ptr<TMXTrayInfo>& trayInfo)
    : m_trayInfo(trayInfo)
{
    setFrameSize(kRowWidth, kRowHeight);
    const int nameHeight = kRowHeight - 2;
    m_trayTitle = new QLabel(TMXShellServices::translated(trayInfo->trayName()));
    m_trayTitle->setTextFormat(Qt::PlainText);
    m_trayTitle->setAlignment(Qt::AlignCenter);
    m_trayTitle->setStyleSheet(QStringLiteral("background: palette(midlight); border: 2px solid palette(mid);"));
    addSubview(m_trayTitle, QRectF(0, 1, 150, nameHeight));

    // Centres a pop-up 22 high on the name cell: 78 / 2 - 11 = 28.
    const int popUpY = nameHeight / 2 - 11;
    m_paperSizePopup = new TMXPopUpButton;
    if (trayInfo->paperSize())
        m_paperSizePopup->setObjectName(trayInfo->paperSize()->controlName());
    fillSizes(nullptr);
    addSubview(m_paperSizePopup, QRectF(160, popUpY, 120, 22));
    // QComboBox emits activated only when the user picks an item, so filling the pop-up or
    // selecting from code does not come through here. Code that changes the choice has to do the
    // follow-up work itself.
    connect(m_paperSizePopup, &QComboBox::activated, this, [this] { selectionChanged(); });

    m_paperTypePopup = new TMXPopUpButton;
    if (trayInfo->paperType())
        m_paperTypePopup->setObjectName(trayInfo->paperType()->controlName());
    fillTypes(nullptr);
    addSubview(m_paperTypePopup, QRectF(310, popUpY, 120, 22));
    connect(m_paperTypePopup, &QComboBox::activated, this, [this] { valueChanged(); });

    m_customView = new QWidget;
    addSubview(m_customView, QRectF(455, 1, 295, nameHeight));
    const int top = nameHeight - 7;
    // A tray with neither number gets a text in place of the steppers; one number alone is enough
    // to avoid it.
    if (!trayInfo->paperWidth() && !trayInfo->paperHeight()) {
        TMXLabelControl* label
            = TMXLabelControl::createControl(QStringLiteral("Not Available"), false, false);
        label->setLabel(TMXShellServices::translated(QStringLiteral("Not Available")));
        label->setParent(m_customView);
        LowerLeftFrame::setFrame(label, QRectF(54, top - label->height(), 240, label->height()));
    }
    // The upper edge for the next stepper, measured from the bottom. It moves down only after a
    // stepper is placed, so a tray with just a height shows it in the top position.
    int y = top;
    // Each tuple carries the address of the member to fill. A missing number leaves that member
    // null, and the other methods rely on this to tell whether the stepper exists.
    for (auto [number, caption, field] : {std::tuple {trayInfo->paperWidth(), "Width", &m_paperWidth},
             std::tuple {trayInfo->paperHeight(), "Height", &m_paperHeight}}) {
        if (!number)
            continue;
        *field = TMXStepperControl::createControl(number, 0, true);
        (*field)->setLabel(TMXShellServices::translated(QString::fromUtf8(caption), QStringLiteral(":")));
        (*field)->setParent(m_customView);
        LowerLeftFrame::setFrame(
            *field, QRectF(0, y - (*field)->height(), (*field)->width(), (*field)->height()));
        y -= (*field)->height();
    }
    // Run once by hand to give the steppers their enabled state for the initial size. It also
    // marks the row modified, so the flag has to be cleared afterwards, not before.
    selectionChanged();
    setIsModified(false);
}

// Null means no restriction, while a pointer to an empty list allows nothing. A tray without sizes
// keeps its pop-up as it is.
void TMXPaperOptionRowView::fillSizes(const QStringList* allowed)
{
    const auto& size = m_trayInfo->paperSize();
    if (!size || size->paperSizeEntries().isEmpty())
        return;
    fillPopUp(m_paperSizePopup, size->paperSizeEntries(),
              [](const auto& entry) { return entry.displayString(); }, size->currentValue(), allowed);
}

void TMXPaperOptionRowView::fillTypes(const QStringList* allowed)
{
    const auto& type = m_trayInfo->paperType();
    if (!type || type->comboEntries().isEmpty())
        return;
    fillPopUp(m_paperTypePopup, type->comboEntries(),
              [](const auto& entry) { return entry.entryDisplayString(); }, type->currentValue(), allowed);
}

QString TMXPaperOptionRowView::getCurrentValueNodeName() const
{
    return m_paperSizePopup->identifierOfSelectedItem();
}

// The size's identifier tells by its ending whether it is a custom one. With nothing selected the
// steppers keep their present state.
void TMXPaperOptionRowView::setEnabledForCustomPaper()
{
    const QString selected = getCurrentValueNodeName();
    if (selected.isNull())
        return;
    const bool custom = selected.endsWith(kCustomPaperSuffix);
    if (m_paperHeight)
        m_paperHeight->setEnabled(custom);
    if (m_paperWidth)
        m_paperWidth->setEnabled(custom);
}

void TMXPaperOptionRowView::selectionChanged()
{
    setIsModified(true);
    setEnabledForCustomPaper();
    postValueChanged();
}

void TMXPaperOptionRowView::valueChanged()
{
    setIsModified(true);
    postValueChanged();
}

// The row is registered under both its size and its type name, so the name passed in tells which
// pop-up the allow-list is for. Neither the modified flag nor a change notice is set off here.
void TMXPaperOptionRowView::setValuesForControlName(const QString& controlName, const QVariant& values)
{
    const QStringList allowed = values.toStringList();
    if (m_trayInfo->paperSize() && controlName == m_trayInfo->paperSize()->controlName())
        fillSizes(&allowed);
    else if (m_trayInfo->paperType() && controlName == m_trayInfo->paperType()->controlName())
        fillTypes(&allowed);
    // Narrowing the sizes may have replaced the chosen one, for example a custom size by the first
    // allowed, so the steppers are checked again.
    setEnabledForCustomPaper();
}

// Each model value is set before its XML node is updated, as the node is written from the model. A
// pop-up with nothing selected leaves the stored value untouched.
void TMXPaperOptionRowView::saveValue()
{
    if (const auto& type = m_trayInfo->paperType();
        type && !m_paperTypePopup->identifierOfSelectedItem().isNull()) {
        type->setCurrentValue(m_paperTypePopup->identifierOfSelectedItem());
        type->updateXMLNode();
    }
    if (const auto& size = m_trayInfo->paperSize(); size && !getCurrentValueNodeName().isNull()) {
        size->setCurrentValue(getCurrentValueNodeName());
        size->updateXMLNode();
    }
    if (m_paperWidth)
        m_paperWidth->saveValue();
    if (m_paperHeight)
        m_paperHeight->saveValue();
}

// Settings without a factory value keep their present choice. Selecting from code does not trigger
// selectionChanged(), hence the explicit steps at the end. The model itself stays unchanged until
// saveValue().
void TMXPaperOptionRowView::setDefaultValues()
{
    if (const auto& type = m_trayInfo->paperType(); type && !type->factoryValue().isNull())
        m_paperTypePopup->selectItemWithIdentifier(type->factoryValue());
    if (const auto& size = m_trayInfo->paperSize(); size && !size->factoryValue().isNull())
        m_paperSizePopup->selectItemWithIdentifier(size->factoryValue());
    if (m_paperHeight)
        m_paperHeight->setDefaultValues();
    if (m_paperWidth)
        m_paperWidth->setDefaultValues();
    // The steppers follow the size the defaults chose.
    setEnabledForCustomPaper();
    setIsModified(true);
    sendDefaultValueChangeNotification();
}

bool TMXPaperOptionRowView::isDirty()
{
    // Qt treats null and empty strings as equal, so an empty pop-up does not differ from an unset
    // or empty model value.
    const auto differs = [](const QString& shown, const QString& model) {
        return !(shown.isNull() && model.isNull()) && shown != model;
    };
    if (m_trayInfo->paperType()
        && differs(m_paperTypePopup->identifierOfSelectedItem(), m_trayInfo->paperType()->currentValue()))
        return true;
    if (m_trayInfo->paperSize()
        && differs(getCurrentValueNodeName(), m_trayInfo->paperSize()->currentValue()))
        return true;
    return (m_paperWidth && m_paperWidth->isDirty()) || (m_paperHeight && m_paperHeight->isDirty());
}

// Only the steppers can hold a bad value, since the pop-ups offer nothing but listed entries.
bool TMXPaperOptionRowView::isViolation()
{
    return (m_paperWidth && m_paperWidth->isViolation()) || (m_paperHeight && m_paperHeight->isViolation());
}

// Both names lead to this same row; setValuesForControlName() sorts them out again. The steppers'
// names are not entered, although updateControlCurrentValue() does report their values.
void TMXPaperOptionRowView::getAllChildViews(TMXViewMap& views)
{
    if (m_trayInfo->paperSize())
        views.insert(m_trayInfo->paperSize()->controlName(), this);
    if (m_trayInfo->paperType())
        views.insert(m_trayInfo->paperType()->controlName(), this);
}

void TMXPaperOptionRowView::updateControlCurrentValue(TMXValueMap& values)
{
    if (m_trayInfo->paperType() && !m_paperTypePopup->identifierOfSelectedItem().isNull())
        values.insert(m_trayInfo->paperType()->controlName(), m_paperTypePopup->identifierOfSelectedItem());
    if (m_trayInfo->paperSize() && !getCurrentValueNodeName().isNull())
        values.insert(m_trayInfo->paperSize()->controlName(), getCurrentValueNodeName());
    // A stepper exists only if the tray has the matching number, so its model needs no null test
    // of its own here.
    if (m_paperWidth)
        values.insert(m_trayInfo->paperWidth()->controlName(), m_paperWidth->currentValue());
    if (m_paperHeight)
        values.insert(m_trayInfo->paperHeight()->controlName(), m_paperHeight->currentValue());
}
