#pragma once

#include <QWidget>

// What the shell asks of the job-accounting controller (TMXJobAccountingController of the features).
class TMXJobAccountingPane
{
public:
    virtual ~TMXJobAccountingPane() = default;

    // Resets the quota cells to "Not Available".
    virtual void refreshQuotaArray() { }
    // The view the advanced window shows; null while there is none.
    virtual QWidget* jobAccountingView() { return nullptr; }
};
