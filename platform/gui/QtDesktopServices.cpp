/*
 * Carries out the desktop services with Qt: alerts as message boxes, programs as detached
 * processes, links and files through QDesktopServices. Callers reach it through
 * DesktopServices::instance, which gives the installed replacement or, when there is none, the
 * built-in object. A file opened at an anchor takes a detour: a small page that forwards to the
 * full address is written into the cache folder and then opened like an ordinary file.
 */
#include "platform/gui/QtDesktopServices.h"

#include "platform/core/AtomicFile.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>

namespace {

QtDesktopServices gDesktop;
std::atomic<DesktopServices*> gInstalled{nullptr};

} // namespace

DesktopServices& DesktopServices::instance()
{
    // Loaded once, so the test and the dereference see the same pointer even when install runs in
    // between.
    DesktopServices* installed = gInstalled.load();
    return installed ? *installed : gDesktop;
}

void DesktopServices::install(DesktopServices* services)
{
    // Only the pointer is kept: the object must live as long as it is installed. Null brings
    // gDesktop back.
    gInstalled = services;
}

int QtDesktopServices::runAlert(const Alert& alert)
{
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(alert.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.message);
    box.setIcon(QMessageBox::NoIcon);

    // The captions are tested for null, not for emptiness: an empty caption that is not null still
    // makes a button.
    QPushButton* defaultButton = box.addButton(
        alert.defaultButton.isNull() ? QStringLiteral("OK") : alert.defaultButton, QMessageBox::AcceptRole);
    QPushButton* alternateButton = nullptr;
    QPushButton* otherButton = nullptr;
    if (!alert.alternateButton.isNull())
        alternateButton = box.addButton(alert.alternateButton, QMessageBox::RejectRole);
    if (!alert.otherButton.isNull())
        otherButton = box.addButton(alert.otherButton, QMessageBox::ActionRole);
    box.setDefaultButton(defaultButton);
    // An escapeButton that names a button the alert does not have falls back to the default one.
    QPushButton* escapeButton = defaultButton;
    if (alert.escapeButton == kAlternateButton && alternateButton)
        escapeButton = alternateButton;
    else if (alert.escapeButton == kOtherButton && otherButton)
        escapeButton = otherButton;
    box.setEscapeButton(escapeButton);

    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    // Without the test of clicked, null would equal an alternateButton that was not added, and the
    // alert would report a button it did not show.
    if (clicked && clicked == alternateButton)
        return kAlternateButton;
    if (clicked && clicked == otherButton)
        return kOtherButton;
    return kDefaultButton;
}

bool QtDesktopServices::launchProgram(const QString& program, const QStringList& arguments)
{
    const QFileInfo info(program);
    // Only an absolute path passes, so a bare name is not looked up in PATH; isFile turns folders
    // away, which may well be executable.
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    return QProcess::startDetached(program, arguments);
}

bool QtDesktopServices::openUrl(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool QtDesktopServices::openFile(const QString& path)
{
    return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtDesktopServices::openFileAtAnchor(const QString& path, const QString& anchor)
{
    if (!QFileInfo::exists(path))
        return false;
    // Made absolute, since the forwarding page lies in another folder and a relative path would
    // lose its base.
    QUrl target = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    target.setFragment(anchor);
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/nexolt");
    const QString page = writeForwardingPage(folder, target);
    return !page.isNull() && openFile(page);
}

void QtDesktopServices::showAboutPanel(const QString& applicationName, const QString& version)
{
    QMessageBox box;
    box.setWindowTitle(applicationName);
    box.setTextFormat(Qt::PlainText);
    box.setText(applicationName + QLatin1Char('\n') + version);
    box.exec();
}

QString QtDesktopServices::writeForwardingPage(const QString& folder, const QUrl& target)
{
    // Fully encoded, the address holds no quote, angle bracket, blank or backslash: it is safe inside the
    // script's string as it is, and inside attributes once & is escaped.
    const QString address = QString::fromLatin1(target.toEncoded());
    // The two-argument arg fills both markers in one pass. Chained calls would search the inserted
    // address too, and take the start of an encoded blank, %20, for a marker.
    const QString html
        = QStringLiteral(
              "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
              "<meta http-equiv=\"refresh\" content=\"0; url=%1\"><title>Help</title></head>\n"
              "<body><a href=\"%1\">%1</a><script>location.replace(\"%2\");</script></body></html>\n")
              .arg(address.toHtmlEscaped(), address);
    if (!QDir().mkpath(folder))
        return {};
    const QString path = folder + QStringLiteral("/help-forward.html");
    return AtomicFile::write(path, html.toUtf8()) ? path : QString();
}
