#pragma once

#include <QByteArray>
#include <QString>

// The privileged helper's place and its systemd units, for a bundle identifier, under the system root:
// the executable <root>/Library/PrivilegedHelperTools/<id>/HelperTool, the socket <root>/run/<id>.socket
// (mode 0666) and, once installed, the units <root>/Library/LaunchDaemons/<id>.socket and <id>.service.
namespace HelperUnits {

// A bundle identifier that may name files and units: letters, digits, dots and dashes, at most 255.
bool isBundleIdentifier(const QString& bundleID);

QString helperPath(const QString& bundleID);
QString socketPath(const QString& bundleID);
// suffix: ".socket" or ".service".
QString unitPath(const QString& bundleID, const QString& suffix);

// The units filled in with the identifier and the system root; empty when the identifier is not one or the
// root holds characters a unit file cannot carry plainly.
QByteArray socketUnit(const QString& bundleID);
QByteArray serviceUnit(const QString& bundleID);

// The job description handed to the install tool: an XML property list with "Label" (the identifier),
// "Disabled" (true) and "Units" (each unit's text under its file name). Empty when the units are.
QByteArray jobDescription(const QString& bundleID);

} // namespace HelperUnits
