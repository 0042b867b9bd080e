/*
 * Gives all callers one shared holder of the selected printer, whose pointer is read and replaced
 * under a mutex.
 */
#include "model/TMXDataModel.h"

TMXDataModel& TMXDataModel::sharedDataModel()
{
    static TMXDataModel model;
    return model;
}

std::shared_ptr<TMXPrinter> TMXDataModel::selectedPrinter() const
{
    std::lock_guard lock(m_mutex);
    return m_selectedPrinter;
}

void TMXDataModel::setSelectedPrinter(const std::shared_ptr<TMXPrinter>& printer)
{
    std::lock_guard lock(m_mutex);
    m_selectedPrinter = printer;
}
