/*
 * Answers each notification with one of two posts to the dependent control: show the box with its
 * data, or remove it. The element is kept at assignment and its attributes are copied out when a
 * box is first needed.
 */
#include "settings/document/TMXMessageBoxDependency.h"

#include "settings/document/TMXDependencyConstants.h"

using namespace TMXDependencyConstants;

TMXMessageBoxDependency::TMXMessageBoxDependency()
{
    setDependencyType(kMessageBoxType);
}

void TMXMessageBoxDependency::assignXMLElement(const TMXXMLElement& element)
{
    TMXDependency::assignXMLElement(element);
    m_attributesDict.clear();
    m_attributesSource = element;
}

const QVariantMap& TMXMessageBoxDependency::attributesDict() const
{
    if (!m_attributesSource.isNull()) {
        const auto attributes = m_attributesSource.attributes();
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            m_attributesDict.insert(it.key(), it.value());
        // Clearing the source marks the attributes as read, so later calls return the filled map
        // at once.
        m_attributesSource = {};
    }
    return m_attributesDict;
}

void TMXMessageBoxDependency::notifyDependentControlName(const QString& dependentControlName,
    const TMXValueMap& currentValues, const TMXValueMap&, const QString& senderName)
{
    if (!isAnyConditionSatisfied(currentValues)) {
        post(dependentControlName, kActionRemoveMessageBox);
        return;
    }
    // Works on a copy, so the sender's name does not stay in the kept attributes for the next
    // notification.
    QVariantMap data = attributesDict();
    if (!senderName.isNull())
        data.insert(kSenderName, senderName);
    post(dependentControlName, kActionDisplayMessageBox, data);
}
