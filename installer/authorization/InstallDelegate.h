#pragma once

#include <QString>
#include <QStringList>

// What the privileged run asks of the application around it, in this order: fill and run the component
// chooser, give the choice, and show the progress window once the tool runs. kill() quits the application
// (the alert's Cancel, a request to quit before the tool runs).
class InstallDelegate
{
public:
    virtual ~InstallDelegate() = default;

    virtual void addComponentsToTableView() = 0;
    virtual void runComponentSelectionWindowAsModal() = 0;
    // True when at least one component is chosen; nothing is run for an empty choice.
    virtual bool isItemSelected() const = 0;
    // The chosen components by the component table's names, each once: all the install tool takes from its
    // caller.
    virtual QStringList chosenComponents() const = 0;
    virtual void showProgressWindow() = 0;
    virtual void kill() = 0;
    // True once kill() was asked for: nothing further is run.
    virtual bool isTerminating() const = 0;
};
