/*
 * Builds the dependency rules from the child elements of one element and passes each later request
 * for events or an evaluation on to every control's rules in document order.
 */
#include "settings/TMXDependencyManager.h"

std::shared_ptr<TMXDependencyManager> TMXDependencyManager::createFromElement(const TMXXMLElement& element)
{
    auto manager = std::make_shared<TMXDependencyManager>();
    manager->assignXMLElement(element);
    return manager;
}

void TMXDependencyManager::assignXMLElement(const TMXXMLElement& element)
{
    setControlXmlElement(element);
    QList<std::shared_ptr<TMXControlDependency>> controls;
    for (const TMXXMLElement& child : element.childElements())
        controls.append(TMXControlDependency::createFromElement(child));
    // Without children the list keeps what it held. For a manager just created that is no list at
    // all, and the two methods below then do nothing.
    if (!controls.isEmpty())
        m_dependencyArray = controls;
}

void TMXDependencyManager::registerForEvents(TMXValueMap& events) const
{
    if (!m_dependencyArray)
        return;
    for (const auto& control : *m_dependencyArray)
        control->registerForEvents(events);
}

void TMXDependencyManager::updateDependentControls(
    const TMXValueMap& currentValues, const TMXValueMap& firmwareValues, const QString& senderName) const
{
    if (!m_dependencyArray)
        return;
    for (const auto& control : *m_dependencyArray)
        control->updateDependentControls(currentValues, firmwareValues, senderName);
}
