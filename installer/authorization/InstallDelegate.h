#pragma once

#include <QString>

// What the privileged run asks of the application around it, in this order: fill and run the component
// chooser, cut the operations list, and show the progress window once the tool runs. kill() quits the
// application (the alert's Cancel, refused rights).
class InstallDelegate
{
public:
    virtual ~InstallDelegate() = default;

    virtual void addComponentsToTableView() = 0;
    virtual void runComponentSelectionWindowAsModal() = 0;
    // True when at least one component is chosen; the list is never run whole for an empty choice.
    virtual bool isItemSelected() const = 0;
    virtual void editOperationsPlist(const QString& path) = 0;
    virtual void showProgressWindow() = 0;
    virtual void kill() = 0;
    // True once kill() was asked for: nothing further is run.
    virtual bool isTerminating() const = 0;
};
