#pragma once

#include <memory>
#include <mutex>

class TMXPrinter;

// The printer that the settings, scan, fax and device-data panes read and act on.
class TMXDataModel
{
public:
    static TMXDataModel& sharedDataModel();

    std::shared_ptr<TMXPrinter> selectedPrinter() const;
    void setSelectedPrinter(const std::shared_ptr<TMXPrinter>& printer);

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<TMXPrinter> m_selectedPrinter;
};
