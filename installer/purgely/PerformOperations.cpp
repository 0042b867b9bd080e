/*
 * Carries one uninstallation from its start to the message that tells its outcome. The constructor
 * builds both windows, and awakeFromNib() then fills in the texts, runs uninstall() to its end and
 * shows the result. m_outcome links the parts: uninstall() sets it, and the message and the exit
 * status are derived from it. The chooser works on componentsArray, the shown names in row order,
 * and selectedItemsDict, the mark of each name. While m_toolRunning is set, kill() merely notes
 * the wish to quit, and awakeFromNib() carries it out later.
 */
#include "installer/purgely/PerformOperations.h"

#include "installer/authorization/Authorization.h"
#include "installer/authorization/PrivilegedInstall.h"
#include "installer/authorization/ResultCodes.h"
#include "installer/common/Common.h"
#include "installer/common/ComponentTable.h"
#include "installer/common/InstallerConstants.h"
#include "installer/purgely/ComponentTableModel.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/FileTree.h"
#include "platform/core/SystemRoot.h"
#include "platform/gui/FocusOrder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

QString localized(const QString& key)
{
    return BundleStrings::localizedStringForKey(Bundle::main(), key);
}

// A result code in plain words: the errno value it carries, else the code itself.
QString resultText(int32_t result)
{
    // Only 1 to kLargestCarriedErrno is taken as an errno value; other results are told by their
    // own number, apart from the one named below.
    const int error = ResultCodes::BASOSStatusToErrno(result);
    if (error > 0 && error <= Installer::kLargestCarriedErrno)
        return QString::fromLocal8Bit(std::strerror(error));
    if (result == Installer::kCoreFoundationUnknownErr)
        return QStringLiteral("it is not installed where it belongs");
    return QStringLiteral("result %1").arg(result);
}

} // namespace

PerformOperations::PerformOperations(Authorization& authorization, QObject* parent)
    : QObject(parent), m_authorization(authorization)
{
    buildWindows();
}

PerformOperations::~PerformOperations()
{
    // The windows have no parent, so nothing else deletes them. Their labels, buttons, layouts and
    // the table model go with them.
    delete componentSelectionWindow;
    delete progressWindow;
}

// Makes both windows without button or label texts, which localizeStrings() sets. This object
// filters their events because a plain QWidget has no signal for being closed or for a key.
void PerformOperations::buildWindows()
{
    progressWindow = new QWidget;
    progressWindow->setObjectName(QStringLiteral("progressWindow"));
    progressWindow->setWindowTitle(Installer::kApplicationName);
    // As tall as what it tells needs: a failure names what was not removed.
    progressWindow->setFixedWidth(420);
    progressWindow->setMinimumHeight(130);
    progressWindow->installEventFilter(this);
    statusField = new QLabel(progressWindow);
    statusField->setObjectName(QStringLiteral("statusField"));
    statusField->setWordWrap(true);
    okButton = new QPushButton(progressWindow);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    auto* progressLayout = new QVBoxLayout(progressWindow);
    progressLayout->addWidget(statusField, 1);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(okButton);
    progressLayout->addLayout(okRow);
    connect(okButton, &QPushButton::clicked, this, &PerformOperations::okButtonClicked);

    componentSelectionWindow = new QWidget;
    componentSelectionWindow->setObjectName(QStringLiteral("componentSelectionWindow"));
    componentSelectionWindow->setWindowTitle(Installer::kApplicationName);
    componentSelectionWindow->setFixedSize(420, 320);
    componentSelectionWindow->installEventFilter(this);
    selectPackageLabel = new QLabel(componentSelectionWindow);
    selectPackageLabel->setObjectName(QStringLiteral("selectPackageLabel"));
    componentTableView = new QTableView(componentSelectionWindow);
    componentTableView->setObjectName(QStringLiteral("componentTableView"));
    // Owned by the view, so it lives as long as the table that reads it.
    m_tableModel = new ComponentTableModel(*this, componentTableView);
    componentTableView->setModel(m_tableModel);
    componentTableView->horizontalHeader()->setStretchLastSection(true);
    componentTableView->verticalHeader()->hide();
    componentTableView->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab moves on to the buttons; the arrow keys move in the list.
    componentTableView->setTabKeyNavigation(false);
    uninstallButton = new QPushButton(componentSelectionWindow);
    uninstallButton->setObjectName(QStringLiteral("uninstallButton"));
    uninstallButton->setDefault(true);
    cancelButton = new QPushButton(componentSelectionWindow);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* chooserLayout = new QVBoxLayout(componentSelectionWindow);
    chooserLayout->addWidget(selectPackageLabel);
    chooserLayout->addWidget(componentTableView, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cancelButton);
    buttonRow->addWidget(uninstallButton);
    chooserLayout->addLayout(buttonRow);
    // Tab would otherwise follow the order of creation and reach uninstallButton before
    // cancelButton, against their places on the screen.
    FocusOrder::chain({componentTableView, cancelButton, uninstallButton});
    connect(uninstallButton, &QPushButton::clicked, this, &PerformOperations::uninstallButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &PerformOperations::cancelButtonClicked);
}

void PerformOperations::awakeFromNib()
{
    // There is nothing to confirm before the result is known, so the button stays hidden and
    // disabled until then.
    okButton->setFlat(true);
    okButton->setVisible(false);
    okButton->setEnabled(false);
    localizeStrings();

    // Returns when the run is over; by then m_outcome is no longer NotRun, which
    // showProgressWindow() below relies on.
    uninstall();

    // What happened, not a word more: "completed" only when the tool said so.
    const QString outcome = outcomeText();
    statusField->setText(outcome);
    std::fprintf(stderr, "purgely: %s\n", qUtf8Printable(outcome));
    okButton->setFlat(false);
    okButton->setVisible(true);
    okButton->setEnabled(true);
    // The result can be longer than the text before it. The width is fixed, so this fits the
    // height, and it comes before the window is centred by its size.
    progressWindow->adjustSize();
    showProgressWindow();
    // A quit asked for while the tool ran is carried out now. showProgressWindow() has just
    // cleared m_toolRunning, so kill() does not put it off again.
    if (m_quitWhenDone)
        kill();
}

void PerformOperations::localizeStrings()
{
    statusField->setText(localized(Installer::kUninstallInProgressText));
    okButton->setText(localized(Installer::kOKText));
    selectPackageLabel->setText(localized(Installer::kSelectPackageText));
    // The same constant is the column's identifier in the data-source methods and the key of its
    // translated title.
    m_tableModel->setColumnTitle(localized(Installer::kPackageNameColumn));
    uninstallButton->setText(localized(Installer::kUninstallText));
    cancelButton->setText(localized(Installer::kCancelText));
}

void PerformOperations::uninstall()
{
    // Only the installation at its place is ever removed; a copy of the uninstaller elsewhere runs nothing.
    if (!liesInTheInstallation()) {
        m_outcome = Outcome::NotAnInstallation;
        return;
    }
    const QString bundleID = Bundle::main().objectForInfoDictionaryKey(Bundle::kIdentifierKey).toString();
    m_lastResult = PrivilegedInstall::InstallFiles(m_authorization, bundleID, Installer::kInstallToolName,
        Installer::kHelperToolName, Installer::kUninstallMode, *this, &m_report);
    // Cleared before kill() can be reached below; with the flag still set, kill() would just note
    // the wish and not quit.
    m_toolRunning = false;
    // A result that is neither success nor a cancel is judged by m_report.started: Failed once the
    // tool had started, NotPrepared when it never got that far.
    if (m_lastResult == Installer::kNoErr)
        m_outcome = Outcome::Removed;
    else if (m_lastResult == Installer::kUserCanceledErr)
        m_outcome = Outcome::Cancelled;
    else
        m_outcome = m_report.started ? Outcome::Failed : Outcome::NotPrepared;
    // Reached after every call of InstallFiles, whatever its result, so the rights do not outlast
    // the run.
    destroyRights();
    // Refused rights end the run as the alert's Cancel does.
    if (m_report.refused)
        kill();
}

bool PerformOperations::liesInTheInstallation()
{
    // canonicalFilePath resolves links, so a folder reached through a link still compares equal.
    // It is empty for a path that does not exist, hence the isEmpty() test below: two missing
    // folders would otherwise match.
    const QString own = QFileInfo(Common::getMACInstallerFolder(getAppPath())).canonicalFilePath();
    const QString installation
        = QFileInfo(SystemRoot::resolve(Installer::kInstallationFolder)).canonicalFilePath();
    // The folder alone is not enough: the installer archive must also lie in it as a regular file.
    const QString archive = Common::getUnInstallFilesPath(installation) + QLatin1Char('/')
        + Installer::kCommonInstallerArchive;
    return !own.isEmpty() && own == installation && FileTree::isRegularFile(archive);
}

QString PerformOperations::outcomeText() const
{
    switch (m_outcome) {
    case Outcome::Removed:
        return localized(Installer::kUninstallCompletedText);
    case Outcome::NotAnInstallation:
        return localized(Installer::kNotAnInstallationText);
    case Outcome::NotPrepared:
        // The reason takes the place of %1 in the translated text; a translation without that
        // marker would not show it. The texts filled in failureText() depend on it too.
        return localized(Installer::kUninstallNotPreparedText).arg(resultText(m_lastResult));
    case Outcome::Failed:
        return failureText();
    // A run that never took place is told in the same words as a cancelled one.
    case Outcome::NotRun:
    case Outcome::Cancelled:
        break;
    }
    return localized(Installer::kUninstallCancelledText);
}

QString PerformOperations::failureText() const
{
    // What the tool said it left undone, else what its result tells.
    if (!m_report.notes.isEmpty())
        return localized(Installer::kUninstallFailedText) + QLatin1Char('\n')
            + m_report.notes.join(QLatin1Char('\n'));
    // Without a result line it is not known which packages were removed, so the message names all
    // that were selected.
    if (m_lastResult == Installer::kNoResultLineErr)
        return localized(Installer::kUninstallNoResultText)
            .arg(selectedPackages().join(QStringLiteral(", ")));
    return localized(Installer::kUninstallErrorText).arg(resultText(m_lastResult));
}

// Translates m_outcome for the calling process. NotPrepared and Failed share one status, and
// before uninstall() has set an outcome the answer is kCancelledStatus.
int PerformOperations::exitStatus() const
{
    switch (m_outcome) {
    case Outcome::Removed:
        return kRemovedStatus;
    case Outcome::NotAnInstallation:
        return kNotAnInstallationStatus;
    case Outcome::NotPrepared:
    case Outcome::Failed:
        return kFailedStatus;
    case Outcome::NotRun:
    case Outcome::Cancelled:
        break;
    }
    return kCancelledStatus;
}

// Gives the folder that holds the bundle, not the bundle: "/a/b/c" gives "/a/b".
QString PerformOperations::getAppPath()
{
    const QString bundle = Bundle::main().bundlePath();
    return bundle.isEmpty() ? QString() : QFileInfo(bundle).path();
}

void PerformOperations::destroyRights()
{
    m_authorization.free(true);
}

void PerformOperations::addComponentsToTableView()
{
    const QStringList components = getUninstallComponents();
    // When no component is found, the earlier list and its marks stay as they are.
    if (components.isEmpty())
        return;
    componentsArray = components;
    // Marks of an earlier list are dropped, then every component starts as selected. The table is
    // reloaded last, as the view reads both the names and the marks.
    selectedItemsDict.clear();
    for (const QString& component : components)
        selectedItemsDict.insert(component, Installer::kSelected);
    m_tableModel->reloadData();
}

void PerformOperations::runComponentSelectionWindowAsModal()
{
    // show() returns at once, so m_chooserRun covers the time the chooser is open.
    // windowWillClose() ends it, whichever way the window was closed.
    componentSelectionWindow->setWindowModality(Qt::ApplicationModal);
    componentSelectionWindow->show();
    m_chooserRun.run();
}

// Lists the components found on the disk under the names the chooser shows. A folder counts when
// ComponentTable knows its name and it is a plain directory, not a bundle; other entries are
// passed over.
QStringList PerformOperations::getUninstallComponents()
{
    const QString folder = Common::getMACInstallerFolder(Bundle::main().bundlePath());
    QStringList components;
    if (folder.isEmpty())
        return components;
    for (const QString& name : FileTree::entries(folder)) {
        const QString entry = folder + QLatin1Char('/') + name;
        const ComponentTable::Component* component = ComponentTable::ofFolder(name);
        if (!component || !Common::isDirectory(entry) || Common::isBundle(entry))
            continue;
        QString displayName = component->name;
        // Compared by address, which works as long as both lookups return the same table entry and
        // not a copy.
        if (component == ComponentTable::ofName(Installer::kPrinterDriverName)) {
            const QString model = getModelName();
            // With the name "Driver" and the model "X1" the row reads "Driver (X1)". The four
            // texts are filled in by one arg() call, so a "%1" inside a model name is not replaced
            // in turn.
            if (!model.isEmpty())
                displayName = QStringLiteral("%1 %2%3%4")
                                  .arg(component->name, QStringLiteral("("), model, QStringLiteral(")"));
        }
        // Two folders can belong to one component. The shown name is also the key of its mark, so
        // it may appear only once.
        if (!components.contains(displayName))
            components.append(displayName);
    }
    return components;
}

// Without the key the result is an empty string, and getUninstallComponents() then shows the plain
// component name.
QString PerformOperations::getModelName()
{
    return Common::readDictionary(Common::getInstallOptionsFilePath(Bundle::main().bundlePath()))
        .value(Installer::kModelFolderKey)
        .toString();
}

QStringList PerformOperations::selectedPackages() const
{
    QStringList selected;
    // Goes through componentsArray and not the marks, so the result keeps the order of the rows.
    for (const QString& component : componentsArray)
        if (selectedItemsDict.value(component) == Installer::kSelected)
            selected.append(component);
    return selected;
}

bool PerformOperations::isItemSelected() const
{
    return !selectedPackages().isEmpty();
}

// Affects the Uninstall button alone; Cancel can still be used when nothing is selected.
void PerformOperations::setEnabled(bool enabled)
{
    uninstallButton->setEnabled(enabled);
}

// Turns the shown names back into the table's own, so "Driver (X1)" has to be understood by
// ComponentTable::ofName. A name it does not know is left out, and a component is named once.
QStringList PerformOperations::chosenComponents() const
{
    QStringList names;
    for (const QString& shown : selectedPackages())
        if (const ComponentTable::Component* component = ComponentTable::ofName(shown))
            if (!names.contains(component->name))
                names.append(component->name);
    return names;
}

// The outcome tells the two calls apart. It is still NotRun while InstallFiles is at work, so
// m_toolRunning becomes true; at the end uninstall() has set another value and the flag is
// cleared.
void PerformOperations::showProgressWindow()
{
    // Called once the tool runs, and at the end.
    m_toolRunning = m_outcome == Outcome::NotRun;
    // Puts the window's middle on the middle of the free screen area: for a window of 420 by 130
    // the offset is (209, 64), so a centre of (959, 539) places its corner at (750, 475).
    if (const QScreen* screen = progressWindow->screen())
        progressWindow->move(screen->availableGeometry().center() - progressWindow->rect().center());
    progressWindow->show();
    progressWindow->raise();
    progressWindow->activateWindow();
}

int PerformOperations::numberOfRowsInTableView(QTableView*) const
{
    return static_cast<int>(componentsArray.size());
}

QVariant PerformOperations::objectValueForTableColumnRow(QTableView*, const QString& column, int row) const
{
    // A foreign column or a row outside the list gives an invalid value and never reaches at(),
    // which requires a valid index.
    if (column != Installer::kPackageNameColumn || row < 0 || row >= componentsArray.size())
        return {};
    return selectedItemsDict.value(componentsArray.at(row));
}

// Flips the mark of the row; the value handed in is not looked at, so two calls in a row restore
// the first state.
void PerformOperations::setObjectValueForTableColumnRow(
    QTableView*, const QVariant&, const QString& column, int row)
{
    if (column != Installer::kPackageNameColumn || row < 0 || row >= componentsArray.size())
        return;
    const QString& component = componentsArray.at(row);
    // Only kNotSelected turns into kSelected; a component without any mark becomes kNotSelected.
    selectedItemsDict.insert(component,
        selectedItemsDict.value(component) == Installer::kNotSelected ? QString(Installer::kSelected)
                                                                      : QString(Installer::kNotSelected));
    // Redraws the check box first, then lets the Uninstall button follow: clearing the last mark
    // disables it, setting one enables it again.
    m_tableModel->reloadData();
    setEnabled(isItemSelected());
}

void PerformOperations::uninstallButtonClicked()
{
    // Closing the chooser is all it takes to go on: the close event ends m_chooserRun, and
    // m_terminating stays false, unlike after Cancel.
    componentSelectionWindow->close();
}

void PerformOperations::cancelButtonClicked()
{
    kill();
}

void PerformOperations::okButtonClicked()
{
    kill();
}

void PerformOperations::windowWillClose()
{
    m_chooserRun.end();
}

void PerformOperations::kill()
{
    // Once the tool runs, its result is waited for and shown; the program ends after that.
    if (m_toolRunning) {
        // awakeFromNib() looks at this flag after it has shown the result.
        m_quitWhenDone = true;
        statusField->setText(localized(Installer::kUninstallFinishingText.toString()));
        return;
    }
    // Set before the chooser is closed, because closing ends m_chooserRun and whatever continues
    // after it may need to know that the program is ending.
    m_terminating = true;
    componentSelectionWindow->close();
    // Queued, so that a quit asked for before the main loop runs is not lost.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Sees the keys that the focused child left unused. True means the key was used up here. The
// keypad modifier is allowed because the keypad's Enter carries it; with Ctrl, Alt or Shift the
// key is left alone.
bool PerformOperations::chooserKeyPressed(const QKeyEvent& key)
{
    // A plain window gives Enter and Escape to no button: they do here what they do in a dialog.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    QPushButton* button = nullptr;
    if (key.key() == Qt::Key_Escape) {
        button = cancelButton;
    } else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        // Enter presses the button that has the focus. With the focus in the table the cast gives
        // null, and Uninstall is taken.
        button = qobject_cast<QPushButton*>(componentSelectionWindow->focusWidget());
        if (!button)
            button = uninstallButton;
    }
    // With nothing selected Uninstall is disabled, so Enter from the table does nothing here and
    // the key takes its usual way.
    if (!button || !button->isEnabled())
        return false;
    // click() emits clicked(), so a key runs the same slot as the mouse.
    button->click();
    return true;
}

bool PerformOperations::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the progress window quits; while the tool runs it stays, to show the result.
    if (watched == progressWindow && event->type() == QEvent::Close) {
        // While the tool runs, the event is both ignored and held back by the return value of
        // true; QWidget's own handler would accept it and hide the window. kill() then just
        // records the wish to quit.
        if (m_toolRunning)
            event->ignore();
        kill();
        return m_toolRunning;
    }
    // The event is not held back here, so the window closes in the usual way after the run has
    // been ended.
    if (watched == componentSelectionWindow && event->type() == QEvent::Close)
        windowWillClose();
    if (watched == componentSelectionWindow && event->type() == QEvent::KeyPress)
        return chooserKeyPressed(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}
