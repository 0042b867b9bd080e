#pragma once

#include "model/TMXPrinter.h"

#include <memory>

// What a choice reads of one printer, done in a copy that a worker may write: its 8-byte state and, for the
// chosen printer, the refresh of its facts. Made and taken in on the main thread; the worker touches only
// the copy. The listed printer takes in what was read of it, so every picture drawn from its record shows
// its own state.
class TMXPrinterFetch
{
public:
    // What the listed printer takes in: the state alone (the printer left, read again for its picture), or
    // everything the worker read (the chosen printer).
    enum class Taken { State, Everything };

    // Main thread: a copy of the printer (null: nothing to read).
    TMXPrinterFetch(const std::shared_ptr<TMXPrinter>& printer, Taken taken);

    // The listed printer, for the main thread.
    const std::shared_ptr<TMXPrinter>& printer() const { return m_printer; }
    // The worker's copy.
    const std::shared_ptr<TMXPrinter>& copy() const { return m_copy; }

    // Worker: the printer's state, read into the copy.
    void readState();
    // Worker: refreshes the copy's facts for a choice and answers true. Right after a switch of windows
    // (modeChanged) it answers false instead when the printer holds a choice's read already, which the new
    // window shows, capability document included; one whose read was dropped or never made is read in full.
    bool refreshForChoice(bool modeChanged);
    // Main thread: what the worker read goes into the listed printer.
    void takeIn() const;

private:
    std::shared_ptr<TMXPrinter> m_printer;
    std::shared_ptr<TMXPrinter> m_copy;
    Taken m_taken;
};
