#include "installer/purgely/PerformOperations.h"

#include "installer/authorization/Authorization.h"
#include "installer/authorization/PrivilegedInstall.h"
#include "installer/authorization/ResultCodes.h"
#include "installer/common/Common.h"
#include "installer/common/InstallerConstants.h"
#include "installer/common/ParameterFile.h"
#include "installer/purgely/ComponentTableModel.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"
#include "platform/core/FileTree.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SystemInfo.h"
#include "platform/gui/FocusOrder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <unistd.h>

namespace {

struct Component
{
    QLatin1String name;
    std::array<QLatin1String, 3> folders; // the "MAC_Installer" sub-folders that stand for it
    std::array<QLatin1String, 3> kept;    // the folders whose operations stay in the list
};

// "Printer Driver" also takes the model folder in its name; "Scan Driver" stands for three folders.
const std::array<Component, 7> kComponents {{
    {Installer::kPrinterDriverName, {Installer::kPrinterDriverFolder}, {Installer::kPrinterDriverFolder}},
    {Installer::kPrinterManagerName, {Installer::kPrinterManagerFolder}, {Installer::kPrinterManagerFolder}},
    {Installer::kFaxUtilitiesName, {Installer::kFaxFolder}, {Installer::kFaxFolder}},
    {Installer::kUsersGuideName, {Installer::kManualFolder}, {Installer::kManualFolder}},
    {Installer::kOrderSupplyName, {Installer::kOrderSupplyFolder}, {Installer::kOrderSupplyFolder}},
    {Installer::kPictoraName, {Installer::kPictoraFolder}, {Installer::kPictoraFolder}},
    {Installer::kScanDriverName,
        {Installer::kTwainFolder, Installer::kQuillonFolder, Installer::kICDMFolder},
        {Installer::kQuillonFolder, Installer::kTwainFolder, Installer::kICDMFolder}},
}};

const Component* componentOfFolder(const QString& folder)
{
    for (const Component& component : kComponents)
        for (const QLatin1String name : component.folders)
            if (!name.isEmpty() && name == folder)
                return &component;
    return nullptr;
}

const Component* componentOfName(const QString& displayName)
{
    if (displayName.contains(Installer::kPrinterDriverName))
        return &kComponents.front();
    for (const Component& component : kComponents)
        if (component.name == displayName)
            return &component;
    return nullptr;
}

QString localized(const QString& key)
{
    return BundleStrings::localizedStringForKey(Bundle::main(), key);
}

QString userShortName()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

PerformOperations::PerformOperations(Authorization& authorization, QObject* parent)
    : QObject(parent), m_authorization(authorization)
{
    buildWindows();
}

PerformOperations::~PerformOperations()
{
    delete componentSelectionWindow;
    delete progressWindow;
}

void PerformOperations::buildWindows()
{
    progressWindow = new QWidget;
    progressWindow->setObjectName(QStringLiteral("progressWindow"));
    progressWindow->setWindowTitle(Installer::kApplicationName);
    progressWindow->setFixedSize(420, 130);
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
    FocusOrder::chain({componentTableView, cancelButton, uninstallButton});
    connect(uninstallButton, &QPushButton::clicked, this, &PerformOperations::uninstallButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &PerformOperations::cancelButtonClicked);
}

void PerformOperations::awakeFromNib()
{
    okButton->setFlat(true);
    okButton->setVisible(false);
    okButton->setEnabled(false);
    localizeStrings();
    progressWindow->show();

    uninstall();

    // What happened, not a word more: "completed" only when the tool said so.
    const QString outcome = outcomeText();
    statusField->setText(outcome);
    std::fprintf(stderr, "purgely: %s\n", qUtf8Printable(outcome));
    okButton->setFlat(false);
    okButton->setVisible(true);
    okButton->setEnabled(true);
}

void PerformOperations::localizeStrings()
{
    statusField->setText(localized(Installer::kUninstallInProgressText));
    okButton->setText(localized(Installer::kOKText));
    selectPackageLabel->setText(localized(Installer::kSelectPackageText));
    m_tableModel->setColumnTitle(localized(Installer::kPackageNameColumn));
    uninstallButton->setText(localized(Installer::kUninstallText));
    cancelButton->setText(localized(Installer::kCancelText));
}

void PerformOperations::uninstall()
{
    const QString applicationFolder = getAppPath();
    const QString archive = Common::getUnInstallFilesPath(applicationFolder) + QLatin1Char('/')
        + Installer::kCommonInstallerArchive;
    // An installation folder holds "MAC_Installer" with the operations archive; anywhere else nothing runs.
    if (Common::getMACInstallerFolder(applicationFolder).isEmpty() || !FileTree::isRegularFile(archive)) {
        m_outcome = Outcome::NotAnInstallation;
        return;
    }

    // Staged in a folder of our own rather than under fixed names in the shared temporary folder, which the
    // install tool, running as root, then reads.
    QByteArray staging = QFile::encodeName(QDir::tempPath() + QStringLiteral("/purgely-XXXXXX"));
    if (!::mkdtemp(staging.data())) {
        m_lastResult = ResultCodes::BASErrnoToOSStatus(errno);
        m_outcome = Outcome::NotPrepared;
        return;
    }
    m_stagingFolder = QFile::decodeName(staging);
    const QString stagedArchive = m_stagingFolder + QLatin1Char('/') + Installer::kCommonInstallerArchive;

    char parameterFile[kParameterPathBufferSize] = {};
    m_outcome = Outcome::NotPrepared;
    [&] {
        // Steps that fail before the tool runs say so by an errno value of their own kind.
        m_lastResult = ResultCodes::BASErrnoToOSStatus(EIO);
        Common::copyFile(archive, m_stagingFolder + QLatin1Char('/'));
        if (!FileTree::isRegularFile(stagedArchive))
            return;
        Common::unzip(stagedArchive, m_stagingFolder + QLatin1Char('/'));
        m_lastResult = ResultCodes::BASErrnoToOSStatus(ENOENT);
        if (!FileTree::isDirectory(m_stagingFolder + QLatin1Char('/') + Installer::kCommonInstallerFolder))
            return;
        const QString operationsList = getOperationPlistPath();
        if (operationsList.isEmpty())
            return;
        m_lastResult = ResultCodes::BASErrnoToOSStatus(EIO);
        if (!createParameterPlistFile(parameterFile))
            return;
        const QString bundleID
            = Bundle::main().objectForInfoDictionaryKey(Bundle::kIdentifierKey).toString();
        m_lastResult = PrivilegedInstall::InstallFiles(m_authorization, bundleID,
            Installer::kInstallToolName, Installer::kHelperToolName, operationsList,
            QFile::decodeName(parameterFile), applicationFolder, Installer::kUninstallMode, *this);
        m_outcome = m_lastResult == Installer::kNoErr ? Outcome::Removed
            : m_lastResult == Installer::kUserCanceledErr ? Outcome::Cancelled
                                                          : Outcome::Failed;
        destroyRights();
    }();
    removeStagedFiles(parameterFile);
}

QString PerformOperations::outcomeText() const
{
    switch (m_outcome) {
    case Outcome::Removed:
        return localized(Installer::kUninstallCompletedText);
    case Outcome::NotAnInstallation:
        return localized(Installer::kNotAnInstallationText);
    case Outcome::NotPrepared:
        return localized(Installer::kUninstallNotPreparedText).arg(m_lastResult);
    case Outcome::Failed:
        return localized(Installer::kUninstallFailedText).arg(m_lastResult);
    case Outcome::NotRun:
    case Outcome::Cancelled:
        break;
    }
    return localized(Installer::kUninstallCancelledText);
}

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

void PerformOperations::removeStagedFiles(const char* parameterFile)
{
    if (parameterFile[0] != '\0')
        QFile::remove(QFile::decodeName(parameterFile));
    FileTree::removeTree(m_stagingFolder);
    m_stagingFolder.clear();
}

bool PerformOperations::createParameterPlistFile(char* buffer)
{
    return ParameterFile::create(buffer, kParameterPathBufferSize, QDir::tempPath(),
        Installer::kParameterFileTemplate, ParameterFile::text(userShortName(), ::getgid()));
}

QString PerformOperations::getOperationPlistPath()
{
    return operationPlistPathForVersion(getOSVersion(), getOperationsFolderPath());
}

int PerformOperations::getOSVersion()
{
    const QStringList parts = SystemInfo::systemVersion().split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return (QString::number(major) + QString::number(minor)).toInt();
}

QString PerformOperations::getOSVersionOperationPlistPath(const QString& version)
{
    return getOperationsFolderPath() + Installer::kOperationPlistPrefix + version
        + Installer::kOperationPlistSuffix;
}

QString PerformOperations::versionText(int version)
{
    const QString digits = QString::number(version);
    return digits.left(2) + QLatin1Char('.') + digits.mid(2);
}

QString PerformOperations::operationPlistPathForVersion(int version, const QString& operationsFolder)
{
    for (int n = version; n >= Installer::kOldestOperationsVersion; --n) {
        const QString candidate = operationsFolder + Installer::kOperationPlistPrefix + versionText(n)
            + Installer::kOperationPlistSuffix;
        if (FileTree::exists(candidate))
            return candidate;
    }
    return operationsFolder + Installer::kOperationPlistPrefix + Installer::kOperationPlistSuffix;
}

QString PerformOperations::getOperationsFolderPath()
{
    return m_stagingFolder + QLatin1Char('/') + Installer::kCommonInstallerFolder
        + Installer::kOperationsFolder;
}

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
    if (components.isEmpty())
        return;
    componentsArray = components;
    selectedItemsDict.clear();
    for (const QString& component : components)
        selectedItemsDict.insert(component, Installer::kSelected);
    m_tableModel->reloadData();
}

void PerformOperations::runComponentSelectionWindowAsModal()
{
    componentSelectionWindow->setWindowModality(Qt::ApplicationModal);
    componentSelectionWindow->show();
    m_chooserRun.run();
}

QStringList PerformOperations::getUninstallComponents()
{
    const QString folder = Common::getMACInstallerFolder(Bundle::main().bundlePath());
    QStringList components;
    if (folder.isEmpty())
        return components;
    for (const QString& name : FileTree::entries(folder)) {
        const QString entry = folder + QLatin1Char('/') + name;
        const Component* component = componentOfFolder(name);
        if (!component || !Common::isDirectory(entry) || Common::isBundle(entry))
            continue;
        QString displayName = component->name;
        if (component == &kComponents.front()) {
            const QString model = getModelName();
            if (!model.isEmpty())
                displayName = QStringLiteral("%1 %2%3%4")
                                  .arg(component->name, QStringLiteral("("), model, QStringLiteral(")"));
        }
        if (!components.contains(displayName))
            components.append(displayName);
    }
    return components;
}

QString PerformOperations::getModelName()
{
    return Common::readDictionary(Common::getInstallOptionsFilePath(Bundle::main().bundlePath()))
        .value(Installer::kModelFolderKey)
        .toString();
}

QStringList PerformOperations::selectedPackages() const
{
    QStringList selected;
    for (const QString& component : componentsArray)
        if (selectedItemsDict.value(component) == Installer::kSelected)
            selected.append(component);
    return selected;
}

bool PerformOperations::isItemSelected() const
{
    return !selectedPackages().isEmpty();
}

void PerformOperations::setEnabled(bool enabled)
{
    uninstallButton->setEnabled(enabled);
}

void PerformOperations::editOperationsPlist(const QString& path)
{
    const QStringList selected = selectedPackages();
    if (selected.isEmpty())
        return;
    QVariantMap list = PropertyList::readDictionary(path);
    const QVariantList operations = list.value(Installer::kOperationsKey).toList();
    if (operations.isEmpty())
        return;
    QVariantList kept;
    for (const QString& component : selected)
        addItemToUserOptionsArray(component, kept, operations);
    const QVariantMap common = getItem(Installer::kCommonUninstallScript, operations);
    if (!common.isEmpty())
        kept.append(common);
    list.insert(Installer::kOperationsKey, kept);
    PropertyList::writeFile(path, list);
}

QVariantMap PerformOperations::getItem(const QString& item, const QVariantList& operationsArray)
{
    for (const QVariant& operation : operationsArray)
        if (operation.toMap().value(Installer::kPathKey).toString().contains(item))
            return operation.toMap();
    return {};
}

void PerformOperations::addItemToUserOptionsArray(
    const QString& item, QVariantList& userOptionsArray, const QVariantList& operationsArray)
{
    const Component* component = componentOfName(item);
    if (!component)
        return;
    for (const QLatin1String folder : component->kept) {
        if (folder.isEmpty())
            continue;
        const QVariantMap operation = getItem(folder, operationsArray);
        if (!operation.isEmpty())
            userOptionsArray.append(operation);
    }
}

void PerformOperations::showProgressWindow()
{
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
    if (column != Installer::kPackageNameColumn || row < 0 || row >= componentsArray.size())
        return {};
    return selectedItemsDict.value(componentsArray.at(row));
}

void PerformOperations::setObjectValueForTableColumnRow(
    QTableView*, const QVariant&, const QString& column, int row)
{
    if (column != Installer::kPackageNameColumn || row < 0 || row >= componentsArray.size())
        return;
    const QString& component = componentsArray.at(row);
    selectedItemsDict.insert(component,
        selectedItemsDict.value(component) == Installer::kNotSelected ? QString(Installer::kSelected)
                                                                      : QString(Installer::kNotSelected));
    m_tableModel->reloadData();
    setEnabled(isItemSelected());
}

void PerformOperations::uninstallButtonClicked()
{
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
    m_terminating = true;
    componentSelectionWindow->close();
    // Queued, so that a quit asked for before the main loop runs is not lost.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool PerformOperations::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == componentSelectionWindow && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}
