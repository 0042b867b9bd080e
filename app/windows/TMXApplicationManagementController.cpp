/*
 * Lets the user sort applications between a list and a box, whose entries the launcher strip
 * shows. sharedApplicationManagementController creates the dialog when needed, fills both arrays
 * from the preferences and blocks until it closes. The arrays are the data behind the two tables:
 * an edit changes an array, then reloads its table, which also brings the buttons up to date. The
 * add window prepares an entry in m_tempAppInfo, made by browseApplication and handed to the list
 * by ok. Edits reach the preferences through Apply or OK; an enabled Apply button marks them as
 * pending, and cancelling drops what was not applied.
 */
#include "app/windows/TMXApplicationManagementController.h"

#include "app/shell/NSObjectLocalizationExtension.h"
#include "app/shell/StringReplaceExtension.h"
#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXAddApplicationScrollView.h"
#include "app/windows/TMXAppLauncherController.h"
#include "app/windows/TMXIconScrollerView.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "platform/core/Bundle.h"
#include "platform/core/DesktopEntryFile.h"
#include "platform/core/SystemRoot.h"
#include "platform/gui/ApplicationOpenPanel.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/FocusOrder.h"
#include "platform/gui/NamedImage.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using NSObjectLocalizationExtension::localizedStrings;

namespace {

// Set by the constructor itself, so code that creates the dialog does not have to store the
// pointer.
TMXApplicationManagementController* gSharedInstance = nullptr;

const QLatin1String kNameColumn("ApplicationName");
const QLatin1String kIconExtension(".icns");
const QLatin1String kDesktopEntryExtension(".desktop");
// A starting folder for the open panel, passed through SystemRoot::resolve first;
// browseApplication has a fallback for when the result is no folder.
const QLatin1String kApplicationsFolder("/Applications");

const QLatin1String kBuiltInOnlyMessage("Only externally added applications can be deleted!");
const QLatin1String kSelectApplicationMessage("Please select at least one application.");
const QLatin1String kNameTooShortMessage("Application name should be more than 2 characters.");
const QLatin1String kForbiddenCharactersMessage("A profile name can not contain following characters");
// The limits are written out in this text and in kNameTooShortMessage, while ok tests
// kMinimumNameLength and kMaximumNameLength. Changing a limit means changing its message too.
const QLatin1String kNameTooLongMessage("Application name should not be more than 20 characters.");
const QLatin1String kDuplicateNameMessage(
    "An application with this name already exists, Please choose a different name.");

// Serves both as the width of a table's single column and as the table's minimum width, so the
// column fits without scrolling.
constexpr int kTableWidth = 210;
constexpr int kTableHeight = 240;
constexpr int kRowIconSide = 16;
constexpr int kIconViewSide = 40;
constexpr int kPathFieldWidth = 360;
constexpr int kFieldLabelWidth = 160;
constexpr int kInfoLabelWidth = 500;
constexpr QSizeF kIconChooserSize(300, 44);

// Compares the stored name, not the translated one the table shows, so the answer does not depend
// on the language. removeApplication uses it to keep these entries from being deleted.
bool isBuiltInListEntry(const QString& name)
{
    return name == TMXShell::kKorvanePrinterName || name == TMXShell::kVornSupportPageName;
}

// The tag travels as a dynamic property of the button; tagOf reads it back under the same property
// name, so the two must agree.
void setTag(QPushButton* button, int tag)
{
    button->setProperty("tag", tag);
}

int tagOf(const QObject* sender)
{
    // A null sender gives -1, while a sender that was never tagged gives 0, because an unset
    // property converts to 0.
    return sender ? sender->property("tag").toInt() : -1;
}

// The platform's icon names leave out the extension; a name that already has one is kept.
QString withIconExtension(const QString& iconPath)
{
    // The suffix is taken from the file name alone, so the dot in /opt/v1.2/Tool does not count
    // and the path becomes /opt/v1.2/Tool.icns, while /opt/v1.2/Tool.png stays as it is.
    if (iconPath.contains(kIconExtension) || !QFileInfo(iconPath).suffix().isEmpty())
        return iconPath;
    return iconPath + kIconExtension;
}

} // namespace

TMXApplicationManagementController::TMXApplicationManagementController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ApplicationManagementController"));
    setWindowTitle(QStringLiteral("Application Management"));
    setWindowModality(Qt::ApplicationModal);
    setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    // Both windows must be built before windowDidLoad, which disables buttons and clears table
    // selections through the members set here.
    buildDialog();
    buildAddApplicationWindow();
    gSharedInstance = this;
    windowDidLoad();
}

TMXApplicationManagementController::~TMXApplicationManagementController()
{
    // Another instance may have taken the place since; its pointer must survive the end of this
    // one.
    if (gSharedInstance == this)
        gSharedInstance = nullptr;
}

QPushButton* TMXApplicationManagementController::makeButton(
    QWidget* parent, const QString& name, const QString& title)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    // Inside a dialog a push button is auto-default at first and would take over the Enter key
    // when focused. With this off, Enter goes to the button marked with setDefault, which is OK in
    // both windows.
    button->setAutoDefault(false);
    return button;
}

// Builds one of the two look-alike tables. Its single column gets one image-and-text cell, which
// objectValueForTableColumnRow loads with a picture for the row being asked for.
TMXTableView* TMXApplicationManagementController::makeTable(const QString& name, const QString& title)
{
    auto* table = new TMXTableView(this);
    table->setObjectName(name);
    table->addTableColumn(std::make_unique<TMXTableColumn>(
        kNameColumn, title, kTableWidth, std::make_unique<TMXImageAndTextCell>()));
    table->setMinimumSize(kTableWidth, kTableHeight);
    // The connection is to the selection model the table has at this moment. Both tables share one
    // handler, so the lambda passes on which of them changed.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this, table] { tableViewSelectionDidChange(table); });
    return table;
}

// Creates the main window's widgets, then the layouts, then the focus chain and the connections.
// The later steps use the member pointers set by the earlier ones, so a new widget has to be
// created before the layout part.
void TMXApplicationManagementController::buildDialog()
{
    m_applicationInfoLabel = new QLabel(
        QStringLiteral("Choose the applications that the application bar of the advanced window shows."),
        this);
    m_applicationInfoLabel->setObjectName(QStringLiteral("applicationInfoLabel"));
    m_applicationInfoLabel->setWordWrap(true);
    m_applicationListTable
        = makeTable(QStringLiteral("mApplicationListTable"), QStringLiteral("Application List"));
    m_applicationBoxTable
        = makeTable(QStringLiteral("mApplicationBoxTable"), QStringLiteral("Application Box"));
    m_addToBoxButton = makeButton(this, QStringLiteral("mAddToBoxButton"), QString());
    m_addToBoxButton->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_removeToBoxButton = makeButton(this, QStringLiteral("mRemoveToBoxButton"), QString());
    m_removeToBoxButton->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_moveUpButton = makeButton(this, QStringLiteral("moveUpButton"), QString());
    m_moveUpButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_moveDownButton = makeButton(this, QStringLiteral("moveDownButton"), QString());
    m_moveDownButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // The arrows show only a picture: named for those who do not see it.
    const std::pair<QPushButton*, const char*> arrows[] = {{m_addToBoxButton, "Add to the Application Box"},
        {m_removeToBoxButton, "Remove from the Application Box"}, {m_moveUpButton, "Move Up"},
        {m_moveDownButton, "Move Down"}};
    for (const auto& [arrow, name] : arrows) {
        arrow->setAccessibleName(QLatin1String(name));
        // Reads the accessible name back, so the tooltip and the name given to screen readers are
        // the same text.
        arrow->setToolTip(arrow->accessibleName());
    }
    m_addApplicationButton
        = makeButton(this, QStringLiteral("addApplicationButton"), QStringLiteral("Add..."));
    m_deleteApplicationButton
        = makeButton(this, QStringLiteral("deleteApplicationButton"), QStringLiteral("Delete"));
    m_applyButton = makeButton(this, QStringLiteral("applyButton"), QStringLiteral("Apply"));
    // Apply and OK run the same method; the tag is what tells it whether to close the dialog
    // afterwards.
    setTag(m_applyButton, kApplyButtonTag);
    m_okButton = makeButton(this, QStringLiteral("okButton"), QStringLiteral("OK"));
    setTag(m_okButton, kOkButtonTag);
    m_okButton->setDefault(true);
    m_cancelButton = makeButton(this, QStringLiteral("cancelButton"), QStringLiteral("Cancel"));

    // Both tables in one row of a grid, so they stay the same height.
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_addApplicationButton);
    listButtons->addWidget(m_deleteApplicationButton);
    listButtons->addStretch();
    // The stretches above and below the arrows keep them vertically centred beside the tables when
    // the dialog grows.
    auto* moveColumn = new QVBoxLayout;
    moveColumn->addStretch();
    moveColumn->addWidget(m_addToBoxButton);
    moveColumn->addWidget(m_removeToBoxButton);
    moveColumn->addStretch();
    auto* orderColumn = new QVBoxLayout;
    orderColumn->addStretch();
    orderColumn->addWidget(m_moveUpButton);
    orderColumn->addWidget(m_moveDownButton);
    orderColumn->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(m_applicationListTable, 0, 0);
    lists->addLayout(moveColumn, 0, 1);
    lists->addWidget(m_applicationBoxTable, 0, 2);
    lists->addLayout(orderColumn, 0, 3);
    // Sits in the row below the tables and in the list's column, because Add and Delete work on
    // the list and not on the box.
    lists->addLayout(listButtons, 1, 0);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_applyButton);
    commands->addStretch();
    commands->addWidget(m_cancelButton);
    commands->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_applicationInfoLabel);
    layout->addLayout(lists);
    layout->addLayout(commands);
    FocusOrder::chain({m_applicationListTable, m_addToBoxButton, m_removeToBoxButton, m_applicationBoxTable,
        m_moveUpButton, m_moveDownButton, m_addApplicationButton, m_deleteApplicationButton, m_applyButton,
        m_cancelButton, m_okButton});

    // Each lambda passes the clicked button on as the sender. applyChangesOnScrollerView reads its
    // tag and cancel looks up its window; the other handlers ignore it.
    connect(
        m_addToBoxButton, &QPushButton::clicked, this, [this] { addToApplicationBox(m_addToBoxButton); });
    connect(m_removeToBoxButton, &QPushButton::clicked, this,
        [this] { removeFromApplicationBox(m_removeToBoxButton); });
    connect(m_moveUpButton, &QPushButton::clicked, this, [this] { moveUp(m_moveUpButton); });
    connect(m_moveDownButton, &QPushButton::clicked, this, [this] { moveDown(m_moveDownButton); });
    connect(m_addApplicationButton, &QPushButton::clicked, this,
        [this] { addApplication(m_addApplicationButton); });
    connect(m_deleteApplicationButton, &QPushButton::clicked, this,
        [this] { removeApplication(m_deleteApplicationButton); });
    connect(
        m_applyButton, &QPushButton::clicked, this, [this] { applyChangesOnScrollerView(m_applyButton); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { applyChangesOnScrollerView(m_okButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(m_cancelButton); });
}

// Builds the second window once, as a child of the dialog. It is reused for each added
// application, so addApplication has to empty its fields before showing it.
void TMXApplicationManagementController::buildAddApplicationWindow()
{
    m_addApplicationWindow = new QDialog(this);
    QDialog* window = m_addApplicationWindow;
    window->setObjectName(QStringLiteral("mAddApplicationWindow"));
    window->setWindowTitle(QStringLiteral("Add Application"));
    window->setWindowModality(Qt::ApplicationModal);
    m_applicationInfoBox = new QGroupBox(window);
    m_applicationInfoBox->setObjectName(QStringLiteral("applicationInfoBox"));
    m_applicationPathLabel = new QLabel(QStringLiteral("Application Path :"), m_applicationInfoBox);
    m_applicationPathLabel->setObjectName(QStringLiteral("applicationPathLabel"));
    m_nameLabel = new QLabel(QStringLiteral("Name :"), m_applicationInfoBox);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_iconLabel = new QLabel(QStringLiteral("Icon :"), m_applicationInfoBox);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    // The path is what the open panel chose; it is not typed.
    m_applicationPath = new QLineEdit(m_applicationInfoBox);
    m_applicationPath->setObjectName(QStringLiteral("mApplicationPath"));
    m_applicationPath->setReadOnly(true);
    m_applicationPath->setMinimumWidth(kPathFieldWidth);
    m_applicationName = new QLineEdit(m_applicationInfoBox);
    m_applicationName->setObjectName(QStringLiteral("mApplicationName"));
    m_appIconView = new QLabel(m_applicationInfoBox);
    m_appIconView->setObjectName(QStringLiteral("mAppIconView"));
    m_appIconView->setFixedSize(kIconViewSide, kIconViewSide);
    m_appIconView->setFrameShape(QFrame::StyledPanel);
    // Offers the icons to choose from. ok takes the chosen file name from here, not from the
    // picture in m_appIconView, which is a preview.
    m_fileIconClipView = new TMXAddApplicationScrollView(kIconChooserSize, m_applicationInfoBox);
    m_fileIconClipView->setObjectName(QStringLiteral("fileIconClipView"));
    m_fileIconClipView->setFixedSize(kIconChooserSize.toSize());
    m_addWindowBrowseButton = makeButton(
        m_applicationInfoBox, QStringLiteral("addWindowBrowseButton"), QStringLiteral("Browse..."));
    m_addWindowOkButton = makeButton(window, QStringLiteral("addWindowOkButton"), QStringLiteral("OK"));
    m_addWindowOkButton->setDefault(true);
    m_addWindowCancelButton
        = makeButton(window, QStringLiteral("addWindowCancelButton"), QStringLiteral("Cancel"));

    auto* fields = new QGridLayout(m_applicationInfoBox);
    fields->addWidget(m_applicationPathLabel, 0, 0, Qt::AlignRight);
    fields->addWidget(m_applicationPath, 0, 1, 1, 2);
    fields->addWidget(m_addWindowBrowseButton, 0, 3);
    fields->addWidget(m_nameLabel, 1, 0, Qt::AlignRight);
    fields->addWidget(m_applicationName, 1, 1, 1, 3);
    fields->addWidget(m_iconLabel, 2, 0, Qt::AlignRight);
    fields->addWidget(m_appIconView, 2, 1);
    fields->addWidget(m_fileIconClipView, 2, 2, 1, 2);
    // Column 2 takes the spare width. The path, the name and the icon chooser all span it, so they
    // grow while the labels and the Browse button keep their size.
    fields->setColumnStretch(2, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(m_addWindowCancelButton);
    commands->addWidget(m_addWindowOkButton);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(m_applicationInfoBox);
    layout->addLayout(commands);

    connect(m_addWindowBrowseButton, &QPushButton::clicked, this,
        [this] { browseApplication(m_addWindowBrowseButton); });
    connect(m_addWindowOkButton, &QPushButton::clicked, this, [this] { ok(m_addWindowOkButton); });
    connect(
        m_addWindowCancelButton, &QPushButton::clicked, this, [this] { cancel(m_addWindowCancelButton); });
    // textChanged also fires for text set by code, unlike textEdited, so the names filled in by
    // browseApplication pass through the same length check as typed ones.
    connect(m_applicationName, &QLineEdit::textChanged, this, [this] { controlTextDidChange(); });
}

// Opens the dialog and returns after the user has closed it. The instance is kept and used again,
// so loadInitials must run before each showing to replace what the last session left in the
// arrays.
TMXApplicationManagementController*
TMXApplicationManagementController::sharedApplicationManagementController()
{
    // The result of new is not stored here because the constructor puts it into gSharedInstance.
    if (!gSharedInstance)
        new TMXApplicationManagementController;
    TMXApplicationManagementController* controller = gSharedInstance;
    controller->loadInitials();
    controller->runModal(controller);
    return controller;
}

// Never creates the dialog and never shows it; the result is null until one has been made.
TMXApplicationManagementController* TMXApplicationManagementController::sharedInstance()
{
    return gSharedInstance;
}

void TMXApplicationManagementController::runModal(QDialog* window)
{
    // The size must be settled before the move below, which centres the window by its own
    // rectangle.
    window->adjustSize();
    // The add window's icon choices are made anew for each application: Tab takes them in their place.
    FocusOrder::followLayout(window);
    // The main dialog is centred on whatever window is active, the add window on the main dialog.
    // With no active window, or when that is the window itself, the position is left alone.
    const QWidget* anchor = window == this ? QApplication::activeWindow() : this;
    if (anchor && anchor != window)
        window->move(anchor->geometry().center() - window->rect().center());
    // Runs a nested event loop, so the caller goes on only after the window was accepted or
    // rejected.
    window->exec();
}

void TMXApplicationManagementController::windowDidLoad()
{
    disableAllButtons();
}

// Puts the dialog back to the stored state: it attaches the data source, reads both arrays,
// reloads the tables and drops a half-made entry. Edits left over from a cancelled session are
// overwritten here.
void TMXApplicationManagementController::loadInitials()
{
    // Needed at each opening, since reject detaches both tables.
    m_applicationListTable->setDataSource(this);
    m_applicationBoxTable->setDataSource(this);
    // Icon files may have changed since the last opening; an emptied cache makes iconForEntry read
    // them again.
    m_rowIcons.clear();
    const TMXAppController* controller = TMXAppController::sharedAppController();
    const QVariant stored = controller
        ? controller->getValueFromPreferencesforKey(TMXShell::kApplicationManagementKey)
        : QVariant();
    // Without a controller or a stored value this is an empty map, and both arrays are then filled
    // from empty lists.
    const QVariantMap management = stored.toMap();
    m_applicationBoxArray = TMXAppController::getObjectArrayFromPreferences(
        management.value(TMXShell::kApplicationBoxPreferenceKey).toList());
    m_applicationListArray = TMXAppController::getObjectArrayFromPreferences(
        management.value(TMXShell::kApplicationListPreferenceKey).toList());
    m_applicationListTable->reloadData();
    m_applicationBoxTable->reloadData();
    // Comes after the reload so that the dialog opens with nothing selected and no pending
    // changes.
    disableAllButtons();
    m_tempAppInfo.reset();
    initializeLocalization();
}

void TMXApplicationManagementController::initializeLocalization()
{
    // Labels wrap a translation wider than themselves; before the first layout they have no width yet.
    for (QLabel* label : {m_applicationPathLabel, m_nameLabel, m_iconLabel})
        label->resize(qMax(label->width(), kFieldLabelWidth), label->height());
    // qMax only ever widens: a label 100 wide becomes 500 here, while one already laid out at 620
    // keeps its width. This has to precede the translation, which is fitted to the label's width.
    m_applicationInfoLabel->resize(
        qMax(m_applicationInfoLabel->width(), kInfoLabelWidth), m_applicationInfoLabel->height());
    for (QObject* object : std::initializer_list<QObject*> {m_applicationInfoLabel, m_applyButton,
             m_applicationListTable, m_applicationBoxTable, m_okButton, m_cancelButton, m_addWindowOkButton,
             m_addWindowCancelButton, m_addWindowBrowseButton, m_applicationPathLabel, m_nameLabel,
             m_iconLabel, m_addApplicationWindow, this})
        localizedStrings(object);
    // Texts this class brings beyond the original outlets, translated the same way.
    for (QPushButton* button : {m_addApplicationButton, m_deleteApplicationButton})
        localizedStrings(button);
}

// Returns a reference, so the caller works on the real array. Any table other than the box gets
// the list's array, which is why the data source methods rule out foreign tables before asking.
TMXAppInfoArray& TMXApplicationManagementController::listOf(TMXTableView* table)
{
    return table == m_applicationBoxTable ? m_applicationBoxArray : m_applicationListArray;
}

int TMXApplicationManagementController::numberOfRowsInTableView(TMXTableView* table)
{
    if (table != m_applicationListTable && table != m_applicationBoxTable)
        return 0;
    return int(listOf(table).size());
}

// Finds the small picture for a row: first the cache, then the file if the path is absolute, then
// an image of that name. Entries with the same icon path share one pixmap.
QPixmap TMXApplicationManagementController::iconForEntry(const TMXUserDirectMenuAppInfo& entry)
{
    const QString path = entry.mIconImagePath();
    const auto cached = m_rowIcons.constFind(path);
    if (cached != m_rowIcons.cend())
        return *cached;
    QPixmap icon = QFileInfo(path).isAbsolute() ? QPixmap(path) : QPixmap();
    // Also reached when an absolute path could not be loaded, so the name lookup is the second try
    // for both kinds of path.
    if (icon.isNull())
        icon = NamedImage::imageNamed(path);
    // Ignoring the aspect ratio makes each icon fill the same square: a 64 by 32 picture becomes
    // 16 by 16. A null pixmap has nothing to scale.
    if (!icon.isNull())
        icon = icon.scaled(kRowIconSide, kRowIconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A null result is stored too, so an icon that cannot be found is searched for once per
    // opening and not at each repaint.
    m_rowIcons.insert(path, icon);
    return icon;
}

// Delivers a row in two ways: the text is the return value, the picture goes into the column's
// cell as a side effect. An unknown table or a row outside the array gives an empty value.
QVariant TMXApplicationManagementController::objectValueForTableColumnRow(
    TMXTableView* table, const TMXTableColumn& column, int row)
{
    if (table != m_applicationListTable && table != m_applicationBoxTable)
        return {};
    const TMXAppInfoArray& entries = listOf(table);
    if (row < 0 || row >= entries.size())
        return {};
    const TMXUserDirectMenuAppInfo& entry = *entries.at(row);
    // The picture is set for each row, even when it is null; otherwise the cell would still hold
    // the picture of the row asked for before.
    if (auto* cell = dynamic_cast<TMXImageAndTextCell*>(column.dataCell()))
        cell->setCellImage(iconForEntry(entry));
    // Translated for display only. The entry keeps its stored name, which the comparisons with
    // fixed names rely on.
    return TMXAppController::translated(entry.mApplicationName());
}

// Gives the first selected row or -1 for none. Callers check the result against their array before
// using it as an index.
int TMXApplicationManagementController::selectedRow(const TMXTableView* table)
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TMXApplicationManagementController::tableViewSelectionDidChange(TMXTableView* table)
{
    const int row = selectedRow(table);
    if (table == m_applicationListTable) {
        // The built-in entries enable Delete as well; removeApplication explains in an alert why
        // they stay.
        m_deleteApplicationButton->setEnabled(row >= 0);
        m_addToBoxButton->setEnabled(row >= 0);
        return;
    }
    if (table != m_applicationBoxTable)
        return;
    // All three go off first, so the early return for an empty or outdated selection leaves none
    // of them enabled.
    m_moveUpButton->setEnabled(false);
    m_removeToBoxButton->setEnabled(false);
    m_moveDownButton->setEnabled(false);
    if (row < 0 || row >= m_applicationBoxArray.size())
        return;
    const int last = int(m_applicationBoxArray.size()) - 1;
    // With three entries, row 0 can only move down, row 2 only up and row 1 both ways. A single
    // entry has nowhere to go, so both arrows stay off.
    if (last > 0) {
        m_moveUpButton->setEnabled(row > 0);
        m_moveDownButton->setEnabled(row < last);
    }
    // The order entry may change its place in the box but not leave it; removeFromApplicationBox
    // applies the same rule again.
    m_removeToBoxButton->setEnabled(
        m_applicationBoxArray.at(row)->mApplicationName() != TMX::kOrderSuppliesName);
}

// A reload clears the table's selection without a notice; the buttons follow it here.
void TMXApplicationManagementController::reloadTable(TMXTableView* table)
{
    table->reloadData();
    tableViewSelectionDidChange(table);
}

// Empties the reused window and shows it. A cancelled add can leave m_tempAppInfo behind; the
// cleared path field then makes ok refuse it until an application has been chosen.
void TMXApplicationManagementController::addApplication(QObject*)
{
    // Enabling Apply marks the arrays as changed before it is known whether the user will finish.
    // After a cancelled add, applying just stores the same content again.
    m_applyButton->setEnabled(true);
    m_appIconView->clear();
    m_applicationName->clear();
    m_applicationPath->clear();
    m_fileIconClipView->updateViewWithContentsOfPath(QString());
    runModal(m_addApplicationWindow);
}

// Takes the selected entry out of the list, but not out of the preferences, which change only when
// the edits are applied. An entry in the box must be moved back to the list before it can be
// deleted.
void TMXApplicationManagementController::removeApplication(QObject*)
{
    m_applyButton->setEnabled(true);
    const int row = selectedRow(m_applicationListTable);
    if (row < 0 || row >= m_applicationListArray.size())
        return;
    if (isBuiltInListEntry(m_applicationListArray.at(row)->mApplicationName())) {
        TMXAppController::runTMXAlertPanelWithMessage(kBuiltInOnlyMessage);
        return;
    }
    m_applicationListArray.removeAt(row);
    reloadTable(m_applicationListTable);
}

// Lets the user pick an application and derives its name, icon and icon choices from it.
// Cancelling the panel returns early and leaves an earlier choice untouched.
void TMXApplicationManagementController::browseApplication(QObject*)
{
    QString directory = SystemRoot::resolve(kApplicationsFolder);
    if (!QFileInfo(directory).isDir()) {
        const QStringList folders = ApplicationOpenPanel::applicationFolders();
        directory = folders.isEmpty() ? QString() : folders.first();
    }
    const QString path = ApplicationOpenPanel::chooseApplication(m_addApplicationWindow, directory);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    m_applicationPath->setText(path);
    m_applicationPath->setToolTip(path);
    const QFileInfo file(path);
    QString name = file.fileName();
    // Cuts the last extension only: my.tool.app becomes my.tool. A dot in first place is part of
    // the name, so .tool stays whole.
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    // A desktop entry's file name is often an identifier; its own name is what the user knows.
    const bool isDesktopEntry = path.endsWith(kDesktopEntryExtension);
    if (isDesktopEntry) {
        const QString entryName = DesktopEntryFile(path).value(QStringLiteral("Name"));
        if (!entryName.isEmpty())
            name = entryName;
    }
    m_applicationName->setText(name.left(kMaximumNameLength));

    const QString icon = withIconExtension(getApplicationIconName(path));
    // An absolute icon path is read from disk and a bare name is looked up among the named images.
    // If neither gives a picture, the system's icon for the file is shown, but the entry still
    // stores the icon name found above.
    QPixmap picture = QFileInfo(icon).isAbsolute() ? QPixmap(icon) : NamedImage::imageNamed(icon);
    if (picture.isNull())
        picture = QFileIconProvider().icon(file).pixmap(kIconViewSide, kIconViewSide);
    updateIcon(picture);

    // Made only once a valid application was chosen, so a null pointer tells ok that nothing was
    // picked. A second Browse replaces the first entry.
    m_tempAppInfo = std::make_shared<TMXUserDirectMenuAppInfo>();
    m_fileIconClipView->setSelectedImageFilename(icon);
    m_tempAppInfo->setIconImagePath(icon);
    m_tempAppInfo->setFilePath(path);
    // Read back from the field, so the entry gets the name as shortened there.
    m_tempAppInfo->setApplicationName(m_applicationName->text());

    // The folder to offer icons from: a bundle's resources, or for a desktop entry the folder of
    // its icon, such as /usr/share/pixmaps for /usr/share/pixmaps/tool.png. An icon known by name
    // alone has no folder, and an empty path is passed.
    QString resources;
    if (!isDesktopEntry)
        resources = Bundle(path).resourcePath();
    else if (QFileInfo(icon).isAbsolute())
        resources = QFileInfo(icon).path();
    m_fileIconClipView->updateViewWithContentsOfPath(QFileInfo(resources).isDir() ? resources : QString());
}

// Checks the input and moves the prepared entry into the list. A failed check shows its message
// and returns with the window still open, so the user can correct the input and press OK again.
void TMXApplicationManagementController::ok(QObject*)
{
    if (!m_tempAppInfo || StringReplaceExtension::isEmptyString(m_applicationPath->text())) {
        TMXAppController::runTMXAlertPanelWithMessage(kSelectApplicationMessage);
        return;
    }
    const QString name = m_applicationName->text();
    if (name.size() < kMinimumNameLength) {
        TMXAppController::runTMXAlertPanelWithMessage(kNameTooShortMessage);
        return;
    }
    if (std::any_of(name.cbegin(), name.cend(),
            [](QChar c) { return QString(kForbiddenNameCharacters).contains(c); })) {
        DesktopServices::Alert alert;
        alert.title = QStringLiteral("");
        // The fixed sentence is translated by itself and the characters are added afterwards,
        // because the joined text would no longer match the sentence to look up.
        alert.message = TMXAppController::translated(kForbiddenCharactersMessage) + kForbiddenNameCharacters;
        DesktopServices::instance().runAlert(alert);
        return;
    }
    // controlTextDidChange already cuts the field to this length; the test keeps the rule here as
    // well, independent of that handler.
    if (name.size() > kMaximumNameLength) {
        TMXAppController::runTMXAlertPanelWithMessage(kNameTooLongMessage);
        return;
    }
    m_tempAppInfo->setApplicationName(name);
    m_appIconView->setScaledContents(true);
    // Takes the icon selected in the chooser at this moment, replacing the one browseApplication
    // stored. If the duplicate check below fails, the next press of OK writes the name and icon
    // anew.
    m_tempAppInfo->setIconImagePath(m_fileIconClipView->selectedImageFilename());
    // Both arrays are searched because an application sits in one or the other; a name in the box
    // is taken just as one in the list is.
    if (TMXAppController::containsApplicationWithName(name, m_applicationListArray)
        || TMXAppController::containsApplicationWithName(name, m_applicationBoxArray)) {
        TMXAppController::runTMXAlertPanelWithMessage(kDuplicateNameMessage);
        return;
    }
    m_applicationListArray.append(m_tempAppInfo);
    // The entry belongs to the list now; a later add starts from a new one.
    m_tempAppInfo.reset();
    // Closing only asks the nested event loop to end. The reload below therefore still runs before
    // runModal returns to addApplication.
    m_addApplicationWindow->accept();
    reloadTable(m_applicationListTable);
}

// Serves the Cancel buttons of both windows by looking up the window its sender sits in. Without a
// widget as sender it cancels the main dialog.
void TMXApplicationManagementController::cancel(QObject* sender)
{
    QWidget* window = sender && sender->isWidgetType() ? static_cast<QWidget*>(sender)->window() : this;
    if (window == m_addApplicationWindow) {
        m_addApplicationWindow->reject();
        return;
    }
    reject();
}

// Qt also comes here for the Escape key and the window's close button, so the tables are detached
// on those ways out as well. The arrays keep their edits until loadInitials overwrites them.
void TMXApplicationManagementController::reject()
{
    m_applicationListTable->setDataSource(nullptr);
    m_applicationBoxTable->setDataSource(nullptr);
    QDialog::reject();
}

// Moves the selected entry to the end of the box. With list A, B, C, box X and row 1 selected, the
// result is list A, C and box X, B.
void TMXApplicationManagementController::addToApplicationBox(QObject*)
{
    m_applyButton->setEnabled(true);
    const int row = selectedRow(m_applicationListTable);
    if (row < 0 || row >= m_applicationListArray.size())
        return;
    // takeAt removes and returns the entry in one step, so it is never in both arrays and never
    // copied.
    m_applicationBoxArray.append(m_applicationListArray.takeAt(row));
    reloadTable(m_applicationListTable);
    reloadTable(m_applicationBoxTable);
}

void TMXApplicationManagementController::removeFromApplicationBox(QObject*)
{
    // Set before the checks, so Apply becomes enabled even when nothing is moved; applying then
    // stores unchanged arrays.
    m_applyButton->setEnabled(true);
    const int row = selectedRow(m_applicationBoxTable);
    if (row < 0 || row >= m_applicationBoxArray.size())
        return;
    // The order entry stays in the strip, whatever asked.
    if (m_applicationBoxArray.at(row)->mApplicationName() == TMX::kOrderSuppliesName)
        return;
    // The entry goes to the end of the list, not back to the row it once came from.
    m_applicationListArray.append(m_applicationBoxArray.takeAt(row));
    reloadTable(m_applicationListTable);
    reloadTable(m_applicationBoxTable);
}

void TMXApplicationManagementController::moveUp(QObject*)
{
    moveBoxEntry(-1);
}

void TMXApplicationManagementController::moveDown(QObject*)
{
    moveBoxEntry(1);
}

// Swaps the selected entry with its neighbour, -1 for up and 1 for down. With A, B, C, row 2 and
// offset -1, the target is 1 and the order becomes A, C, B.
void TMXApplicationManagementController::moveBoxEntry(int offset)
{
    m_applyButton->setEnabled(true);
    const int row = selectedRow(m_applicationBoxTable);
    const int target = row + offset;
    // The row needs its own test: with no selection it is -1, and moving down would give target 0,
    // which looks valid.
    if (row < 0 || target < 0 || target >= m_applicationBoxArray.size())
        return;
    m_applicationBoxArray.swapItemsAt(row, target);
    reloadTable(m_applicationBoxTable);
    // Must follow the reload, which drops the selection. Selecting the new row lets the user press
    // the arrow again for the same entry and sets the arrows for its new place.
    m_applicationBoxTable->selectRow(target);
}

// Stores the arrays and updates the strip if there are pending changes, then closes the dialog if
// OK was the sender. OK without changes just closes.
void TMXApplicationManagementController::applyChangesOnScrollerView(QObject* sender)
{
    if (m_applyButton->isEnabled()) {
        m_applyButton->setEnabled(false);
        if (TMXAppController* controller = TMXAppController::sharedAppController()) {
            // Starts from the stored map and replaces two of its values, so other values kept
            // under the same key survive the save.
            QVariantMap management
                = controller->getValueFromPreferencesforKey(TMXShell::kApplicationManagementKey).toMap();
            management.insert(TMXShell::kApplicationBoxPreferenceKey,
                TMXAppController::getDataToSaveForApplicationManagement(m_applicationBoxArray));
            management.insert(TMXShell::kApplicationListPreferenceKey,
                TMXAppController::getDataToSaveForApplicationManagement(m_applicationListArray));
            controller->saveToPreferences(management, TMXShell::kApplicationManagementKey);
        }
        // The controller may not exist yet and its strip may already be destroyed, which its
        // QPointer reports as null. The changes are stored either way and the strip is skipped.
        if (TMXAppLauncherController* launcher = TMXAppLauncherController::sharedController())
            if (TMXIconScrollerView* strip = launcher->mIconScrollView())
                strip->updateViewWithContentArray(m_applicationBoxArray);
    }
    if (tagOf(sender) != kOkButtonTag)
        return;
    // Comes after the save and the strip update, which both need the content. The tables stay
    // attached when the dialog is accepted; the row checks give empty values for the box until
    // loadInitials fills it again.
    m_applicationBoxArray.clear();
    accept();
}

// Shows the preview with its proportions kept: an 80 by 40 picture becomes 40 by 20. A null image
// clears the preview.
void TMXApplicationManagementController::updateIcon(const QPixmap& image)
{
    m_appIconView->setPixmap(image.isNull()
            ? QPixmap()
            : image.scaled(kIconViewSide, kIconViewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Cuts the name to the permitted length while it is typed or pasted. setText fires textChanged
// again, but the second call finds the text within the limit and stops.
void TMXApplicationManagementController::controlTextDidChange()
{
    const QString text = m_applicationName->text();
    if (text.size() > kMaximumNameLength)
        m_applicationName->setText(text.left(kMaximumNameLength));
}

// Leaves the buttons that depend on a selection or on changes disabled, with nothing selected in
// either table. Clearing a selection can call tableViewSelectionDidChange, which then sees no row
// and enables nothing.
void TMXApplicationManagementController::disableAllButtons()
{
    for (QPushButton* button : {m_addToBoxButton, m_removeToBoxButton, m_moveUpButton, m_moveDownButton,
             m_deleteApplicationButton, m_applyButton})
        button->setEnabled(false);
    m_applicationListTable->clearSelection();
    m_applicationBoxTable->clearSelection();
}

// Returns the icon of an application as a path or name, perhaps still without an extension, which
// browseApplication adds. An application that names no usable icon gets the default one.
QString TMXApplicationManagementController::getApplicationIconName(const QString& applicationPath)
{
    if (applicationPath.endsWith(kDesktopEntryExtension)) {
        const QString icon = DesktopEntryFile(applicationPath).iconFilePath();
        return icon.isEmpty() ? QString(TMXShell::kDefaultAppIcon) : icon;
    }
    const Bundle bundle(applicationPath);
    const QString icon = bundle.objectForInfoDictionaryKey(Bundle::kIconFileKey).toString();
    // The name comes from the chosen bundle: it may only name a file of its resources.
    if (icon.isEmpty() || icon.contains(QLatin1Char('/')) || icon == QLatin1String("..")
        || icon == QLatin1String("."))
        return TMXShell::kDefaultAppIcon;
    // The bundle gives only a file name, so it is joined to the resource folder: an icon called
    // Tool becomes that folder followed by /Tool.
    return bundle.resourcePath() + QLatin1Char('/') + icon;
}
