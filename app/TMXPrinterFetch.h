#pragma once

#include "model/TMXPrinter.h"

#include <QString>

#include <memory>

// The fetch that choosing a printer sets off, done in copies a worker may write: the state of the printer
// chosen before (for its strip picture) and the refresh of the chosen one. Made and taken in on the main
// thread; the worker touches only the copies.
class TMXPrinterFetch
{
public:
    // Main thread: copies of both printers (either may be null).
    TMXPrinterFetch(const std::shared_ptr<TMXPrinter>& previous, const std::shared_ptr<TMXPrinter>& chosen);

    // The listed printers, for the main thread.
    const std::shared_ptr<TMXPrinter>& chosen() const { return m_chosen; }
    // The worker's copies.
    const std::shared_ptr<TMXPrinter>& previousCopy() const { return m_previousCopy; }
    const std::shared_ptr<TMXPrinter>& chosenCopy() const { return m_chosenCopy; }

    // Worker: the state of the printer chosen before, read into its copy; its strip picture is kept.
    void readPreviousState();
    // The strip picture of the printer chosen before (null without one).
    const QString& stripPicture() const { return m_stripPicture; }

    // Main thread: what the worker read goes into the listed printers.
    void takeIn() const;

private:
    std::shared_ptr<TMXPrinter> m_previous;
    std::shared_ptr<TMXPrinter> m_previousCopy;
    std::shared_ptr<TMXPrinter> m_chosen;
    std::shared_ptr<TMXPrinter> m_chosenCopy;
    QString m_stripPicture;
};
