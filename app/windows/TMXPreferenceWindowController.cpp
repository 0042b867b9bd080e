/*
 * Builds the window's three mode choices as radio buttons in one group, and moves a single number
 * between that group and the preferences. The constructor creates the controls, fixes their tab
 * order and then localizes them. showWindow() checks the choice for the stored number before it
 * blocks in exec(); from there a click on Save writes the checked id back and accepts, while
 * Cancel rejects without writing.
 */
#include "app/windows/TMXPreferenceWindowController.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSystemFont.h"
#include "app/windows/TMXAppController.h"
#include "platform/gui/FocusOrder.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

using NSObjectLocalizationExtension::localizedStrings;

TMXPreferenceWindowController::TMXPreferenceWindowController(QWidget* parent)
    : QDialog(parent)
    , m_viewModeMatrix(new QButtonGroup(this))
    , m_applicationModeLabel(new QLabel(QStringLiteral("Application Mode :"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
    , m_saveButton(new QPushButton(QStringLiteral("Save"), this))
{
    setObjectName(QStringLiteral("PreferenceWindowController"));
    setWindowTitle(QStringLiteral("Preferences"));
    setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    m_viewModeMatrix->setObjectName(QStringLiteral("viewModeMatrix"));
    m_applicationModeLabel->setObjectName(QStringLiteral("applicationModeLabel"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_applicationModeLabel);
    const QList<std::pair<int, QString>> modes{
        {TMXShell::kViewModeLastUsed, QStringLiteral("Last Used Mode")},
        {TMXShell::kViewModeBasic, QStringLiteral("Basic Mode")},
        {TMXShell::kViewModeAdvanced, QStringLiteral("Advanced Mode")}};
    for (const auto& [tag, title] : modes) {
        auto* cell = new QRadioButton(title, this);
        cell->setObjectName(QStringLiteral("viewMode%1").arg(tag));
        // The tag is both the button's id in the group and the number stored, so loadInitials()
        // can look a cell up by the stored value and save() can store checkedId() as it is.
        m_viewModeMatrix->addButton(cell, tag);
        layout->addWidget(cell);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The buttons, made first, come after the choices.
    const QList<QAbstractButton*> choices = m_viewModeMatrix->buttons();
    // The group returns its buttons in the order they were added, so 0 to 2 are the modes as
    // listed above; a further mode needs its own place in this chain.
    FocusOrder::chain({choices.at(0), choices.at(1), choices.at(2), m_cancelButton, m_saveButton});

    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(m_saveButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(m_cancelButton); });
    // Comes last because it reaches for the controls made above.
    initializeLocalization();
}

void TMXPreferenceWindowController::initializeLocalization()
{
    localizedStrings(m_viewModeMatrix);
    localizedStrings(m_applicationModeLabel);
    localizedStrings(m_cancelButton);
    localizedStrings(m_saveButton);
    localizedStrings(this);
    // Localized titles can differ in length, so the size is worked out again after them.
    adjustSize();
}

void TMXPreferenceWindowController::showWindow(QObject*)
{
    adjustSize();
    const QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = anchor ? anchor->geometry() : screen()->availableGeometry();
    // A 300-wide window over an area 1000 wide from x = 0 has centres 149 and 499, so it moves to
    // x = 350.
    move(area.center() - rect().center());
    loadInitials();
    exec();
    close();
}

void TMXPreferenceWindowController::loadInitials()
{
    const TMXAppController* controller = TMXAppController::sharedAppController();
    // A value that does not convert to a number reads as 0, the same as having no controller.
    const int mode
        = controller ? controller->getValueFromPreferencesforKey(TMXShell::kViewModeKey).toInt() : 0;
    // A value that no cell has leaves the first cell chosen, as a matrix always has one.
    QAbstractButton* cell = m_viewModeMatrix->button(mode);
    (cell ? cell : m_viewModeMatrix->buttons().first())->setChecked(true);
}

void TMXPreferenceWindowController::save(QObject*)
{
    if (TMXAppController* controller = TMXAppController::sharedAppController())
        controller->saveToPreferences(qint64(m_viewModeMatrix->checkedId()), TMXShell::kViewModeKey);
    accept();
}

void TMXPreferenceWindowController::cancel(QObject*)
{
    reject();
}
