/*
 * Builds the paper page as a vertical stack of widgets and then lets that stack act as a single
 * setting. The constructor turns the trays into rows and the recognised child settings into
 * controls, sums their heights, and places everything from the header downwards in coordinates
 * that start at the lower left. Afterwards the save, default and state calls go out to rows and
 * controls through one combined list, while the methods that fill maps by control name walk the
 * two lists separately.
 */
#include "settings/TMXPaperControl.h"

#include "settings/TMXButtonControl.h"
#include "settings/TMXCheckBoxControl.h"
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDateTimeControl.h"
#include "settings/TMXEditBoxControl.h"
#include "settings/TMXGroupControl.h"
#include "settings/TMXIpAddressControl.h"
#include "settings/TMXPaperOptionRowView.h"
#include "settings/TMXPasswordEditBoxControl.h"
#include "settings/TMXStaticControl.h"
#include "settings/TMXStepperControl.h"
#include "settings/document/TMXSettingsConstants.h"

#include "app/shell/TMXShellServices.h"

#include <QLabel>

#include <algorithm>

using namespace TMXSettings;

namespace {

constexpr int kTableWidth = 750;
constexpr int kHeaderHeight = 35;

// Tries one cast after another and returns at the first match, so where one model class derives
// from another, the order of the tests decides which view it gets. Null means there is no view for
// the model, and the constructor then leaves that control off the page.
TMXView* createOtherView(const std::shared_ptr<TMXControl>& model)
{
    if (const auto number = std::dynamic_pointer_cast<TMXNumber>(model))
        return TMXStepperControl::createControl(number, 0, false);
    if (const auto comboBox = std::dynamic_pointer_cast<TMXComboBox>(model))
        return TMXComboBoxControl::createControl(comboBox, 0);
    if (const auto group = std::dynamic_pointer_cast<TMXGroup>(model))
        return TMXGroupControl::createControl(group, false);
    if (const auto editBox = std::dynamic_pointer_cast<TMXEditBox>(model))
        return TMXEditBoxControl::createControl(editBox, 0);
    if (const auto dateTime = std::dynamic_pointer_cast<TMXDateTime>(model))
        return TMXDateTimeControl::createControl(dateTime, 0);
    if (const auto staticText = std::dynamic_pointer_cast<TMXStaticText>(model))
        return TMXStaticControl::createControl(staticText);
    if (const auto address = std::dynamic_pointer_cast<TMXIpAddress>(model))
        return TMXIpAddressControl::createControl(address, 0);
    if (const auto checkBox = std::dynamic_pointer_cast<TMXCheckBox>(model))
        return TMXCheckBoxControl::createControl(checkBox, 0);
    if (const auto button = std::dynamic_pointer_cast<TMXButtonType>(model))
        return TMXButtonControl::createControl(button, 0);
    if (const auto password = std::dynamic_pointer_cast<TMXPasswordEditBox>(model))
        return TMXPasswordEditBoxControl::createControl(password, 0);
    return nullptr;
}

} // namespace

TMXPaperControl* TMXPaperControl::createControl(const std::shared_ptr<TMXPaperSetting>& paperSetting)
{
    return new TMXPaperControl(paperSetting);
}

TMXPaperControl::TMXPaperControl(const std::shared_ptr<TMXPaperSetting>& paperSetting)
    : m_paperSetting(paperSetting)
{
    // Provisional: the final height is a sum over rows and controls that do not exist yet.
    setFrameSize(kTableWidth, 450);
    for (const auto& tray : paperSetting->trayArray())
        m_paperRowArray.append(new TMXPaperOptionRowView(tray));
    for (const auto& control : paperSetting->childControlsArray()) {
        if (TMXView* view = createOtherView(control))
            m_childControlsViewArray.append(view);
    }

    m_headerView = new QWidget;
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->resize(kTableWidth, kHeaderHeight);
    // Each column starts 2 before the previous one ends (148 against 0 + 150), which is the border
    // width, so neighbouring cells share one border line. The last column ends at 444 + 300 = 744,
    // inside the table.
    const struct
    {
        QLatin1String key;
        int x;
        int width;
    } columns[]
        = {{kPaperTray, 0, 150}, {kPaperSize, 148, 150}, {kPaperType, 296, 150}, {kCustomSize, 444, 300}};
    for (const auto& column : columns) {
        auto* title = new QLabel(
            TMXShellServices::translated(paperSetting->tableHeaderDict().value(column.key)), m_headerView);
        // A QLabel otherwise guesses the format, and a title containing tags would be rendered as
        // rich text.
        title->setTextFormat(Qt::PlainText);
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("background: palette(midlight); border: 2px solid palette(mid);"));
        title->setGeometry(column.x, 0, column.width, kHeaderHeight - 2);
    }

    const int height = getHeightOfView();
    setFrameSize(kTableWidth, height);
    // Positions count from the bottom edge, so something that begins "used" below the top goes to
    // y = height - used - its own height.
    addSubview(m_headerView, QRectF(0, height - kHeaderHeight, kTableWidth, kHeaderHeight));
    int used = kHeaderHeight;
    int lastBottom = used;
    // Rows overlap by 1 so that their borders meet. With two rows of 80 the first spans 35 to 115
    // and the second 114 to 194; lastBottom keeps the true edge, 194, and the controls below start
    // at 209.
    for (TMXPaperOptionRowView* row : std::as_const(m_paperRowArray)) {
        addSubview(row, QRectF(0, height - used - row->height(), row->width(), row->height()));
        lastBottom = used + row->height();
        used += row->height() - 1;
    }
    used = lastBottom + 15;
    for (TMXView* view : std::as_const(m_childControlsViewArray)) {
        addSubview(view, QRectF(0, height - used - view->height(), view->width(), view->height()));
        used += view->height();
    }
}

// Has to count the same parts the constructor places. It ignores the overlap between rows: two
// rows of 80 and no other controls give 35 + 15 + 160 = 210, where 209 are used, so the spare
// space ends up at the bottom.
int TMXPaperControl::getHeightOfView() const
{
    int height = kHeaderHeight + 15;
    for (const TMXView* row : m_paperRowArray)
        height += row->height();
    for (const TMXView* view : m_childControlsViewArray)
        height += view->height();
    return height;
}

// Returns a new list, rows first. The header is a plain widget without a value and is not part of
// it.
QList<TMXView*> TMXPaperControl::allViews() const
{
    QList<TMXView*> views;
    for (TMXPaperOptionRowView* row : m_paperRowArray)
        views.append(row);
    return views + m_childControlsViewArray;
}

// Rows enter themselves under their own control names. Of the other controls, only combo boxes and
// steppers are entered; the remaining kinds cannot be found through this map.
void TMXPaperControl::getAllChildViews(TMXViewMap& views)
{
    for (TMXPaperOptionRowView* row : std::as_const(m_paperRowArray))
        row->getAllChildViews(views);
    for (TMXView* view : std::as_const(m_childControlsViewArray)) {
        if (auto* combo = dynamic_cast<TMXComboBoxControl*>(view))
            views.insert(combo->comboBox()->controlName(), view);
        else if (auto* stepper = dynamic_cast<TMXStepperControl*>(view))
            views.insert(stepper->number()->controlName(), view);
    }
}

// Handles the same kinds of control as getAllChildViews(), so a kind added to one belongs in the
// other as well.
void TMXPaperControl::updateControlCurrentValue(TMXValueMap& values)
{
    for (TMXPaperOptionRowView* row : std::as_const(m_paperRowArray))
        row->updateControlCurrentValue(values);
    for (TMXView* view : std::as_const(m_childControlsViewArray)) {
        if (auto* combo = dynamic_cast<TMXComboBoxControl*>(view))
            values.insert(combo->comboBox()->controlName(), view->currentValue());
        else if (auto* stepper = dynamic_cast<TMXStepperControl*>(view))
            values.insert(stepper->number()->controlName(), view->currentValue());
    }
}

// The member pointer still makes a virtual call, so each view answers with its own override. The
// search stops at the first true and gives false for a page without views.
bool TMXPaperControl::isModified()
{
    return std::ranges::any_of(allViews(), &TMXView::isModified);
}

void TMXPaperControl::setIsModified(bool modified)
{
    for (TMXView* view : allViews())
        view->setIsModified(modified);
}

void TMXPaperControl::saveValue()
{
    std::ranges::for_each(allViews(), &TMXView::saveValue);
}

void TMXPaperControl::setDefaultValues()
{
    std::ranges::for_each(allViews(), &TMXView::setDefaultValues);
}

bool TMXPaperControl::isViolation()
{
    return std::ranges::any_of(allViews(), &TMXView::isViolation);
}

bool TMXPaperControl::isDirty()
{
    return std::ranges::any_of(allViews(), &TMXView::isDirty);
}
