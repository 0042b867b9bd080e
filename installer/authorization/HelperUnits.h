#pragma once

#include "platform/core/SystemRoot.h"

#include <QByteArray>
#include <QString>

// The privileged helper's place and its systemd units, for a bundle identifier, under a system root (the
// process's own by default): the executable <root>/Library/PrivilegedHelperTools/<id>/HelperTool, the
// socket <runtime folder>/<id>.socket (mode 0666) and the units <id>.socket and <id>.service, which a
// package installs into systemd's unit folder, or else the install tool's enable step into
// <root>/Library/LaunchDaemons/. Built without the rest of the exchange, so that the install tool can link
// it; the root comes from SystemRoot only where a caller leaves it out.
namespace HelperUnits {

// A bundle identifier that may name files and units: letters, digits, dots and dashes, at most 255.
bool isBundleIdentifier(const QString& bundleID);

QString helperPath(const QString& bundleID, const QString& systemRoot = SystemRoot::path());
// Where the socket lives: the system's runtime folder (/run unless the build chose another) for the
// installation's own root; <root>/run for any other (a test's, a staged tree's), whose helper never meets
// the installed one.
QString runtimeFolder(const QString& systemRoot = SystemRoot::path());
QString socketPath(const QString& bundleID, const QString& systemRoot = SystemRoot::path());
// suffix: ".socket" or ".service".
QString unitPath(
    const QString& bundleID, const QString& suffix, const QString& systemRoot = SystemRoot::path());

// systemd's unit folder, where a package installs the units of the installation's own root; empty for any
// other root.
QString packagedUnitFolder(const QString& systemRoot = SystemRoot::path());

// The units filled in with the identifier, the system root and the runtime folder; empty when the identifier
// is not one or the root holds characters a unit file cannot carry plainly.
QByteArray socketUnit(const QString& bundleID, const QString& systemRoot = SystemRoot::path());
QByteArray serviceUnit(const QString& bundleID, const QString& systemRoot = SystemRoot::path());

// The job description handed to the install tool: an XML property list with "Label" (the identifier),
// "Disabled" (true) and "Units" (each unit's text under its file name). Empty when the units are.
QByteArray jobDescription(const QString& bundleID, const QString& systemRoot = SystemRoot::path());

} // namespace HelperUnits
