/*
 * Runs a file dialog that yields either a file or an application bundle, which is a folder.
 * Entering a bundle closes the dialog from inside its own signal, so the answer comes from the
 * path noted there or else from the dialog's selection. An installed chooser answers instead,
 * before any dialog is created.
 */
#include "platform/gui/ApplicationOpenPanel.h"

#include "platform/core/SystemRoot.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Created at first use, so install() does not depend on the order in which static objects are set
// up.
ApplicationOpenPanel::Chooser& installedChooser()
{
    static ApplicationOpenPanel::Chooser chooser;
    return chooser;
}

// The suffix alone is not enough: a folder named X.app without an Info.plist is opened like any
// other.
bool isApplicationBundle(const QString& path)
{
    return path.endsWith(QLatin1String(".app")) && QFileInfo(path + "/Contents/Info.plist").isFile();
}

} // namespace

QString ApplicationOpenPanel::chooseApplication(QWidget* parent, const QString& directory)
{
    if (installedChooser())
        return installedChooser()(directory);

    QFileDialog panel(parent);
    // The sidebar and the closing on entry below rely on Qt's own dialog; a native one need not
    // support them.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter(QFileDialog::tr("Applications (*.app *.desktop)"));
    panel.setDirectory(directory);
    QList<QUrl> sidebar;
    for (const QString& folder : applicationFolders())
        sidebar << QUrl::fromLocalFile(folder);
    panel.setSidebarUrls(sidebar);
    // A bundle is a folder: opening it chooses it rather than showing its insides.
    QString bundle;
    // The handler writes to a local variable by reference, which works because it fires while
    // exec() is running in this same function.
    QObject::connect(&panel, &QFileDialog::directoryEntered, &panel, [&panel, &bundle](const QString& path) {
        if (isApplicationBundle(path)) {
            bundle = QDir::cleanPath(path);
            // accept() would look for a chosen file inside the folder.
            static_cast<QDialog&>(panel).done(QDialog::Accepted);
        }
    });
    if (panel.exec() != QDialog::Accepted)
        return {};
    if (!bundle.isEmpty())
        return bundle;
    const QStringList chosen = panel.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QStringList ApplicationOpenPanel::applicationFolders()
{
    QStringList folders {SystemRoot::resolve(QStringLiteral("/Applications"))};
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        if (!folders.contains(folder))
            folders << folder;
    // Standard locations are listed whether or not they exist, so missing ones are dropped; the
    // result may be empty.
    folders.removeIf([](const QString& folder) { return !QFileInfo(folder).isDir(); });
    return folders;
}

void ApplicationOpenPanel::install(Chooser chooser)
{
    installedChooser() = std::move(chooser);
}
