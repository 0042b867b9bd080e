#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The open panel for choosing an application: an application bundle (a folder X.app, chosen by opening it)
// or a desktop entry file (*.desktop), starting in a folder and offering the usual application folders.
// Main thread only; it runs a nested event loop.
class ApplicationOpenPanel
{
public:
    // What a test answers in place of the panel: the starting folder in, the chosen path or null out.
    using Chooser = std::function<QString(const QString& directory)>;

    // The chosen path; null when the user cancels.
    static QString chooseApplication(QWidget* parent, const QString& directory);
    // The folders offered beside the starting one: the system root's applications and the desktop's.
    static QStringList applicationFolders();
    // Replaces the panel for the whole process; an empty chooser restores it.
    static void install(Chooser chooser);
};
