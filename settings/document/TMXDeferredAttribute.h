#pragma once

#include "settings/document/TMXXMLElement.h"

#include <QString>

// One attribute of an element that nothing writes (a label, a factory value), read from the live document
// when first asked for rather than when the model is built: of a large document only what is shown is read.
// The element keeps its document alive until then. Main thread only.
class TMXDeferredAttribute
{
public:
    explicit TMXDeferredAttribute(QLatin1String name) : m_name(name) { }

    // The value is the element's attribute, null when it has none.
    void readFrom(const TMXXMLElement& source)
    {
        m_value = QString();
        m_source = source;
    }
    void set(const QString& value)
    {
        m_value = value;
        m_source = {};
    }
    const QString& value() const
    {
        if (!m_source.isNull()) {
            m_value = m_source.attribute(m_name);
            m_source = {};
        }
        return m_value;
    }

private:
    QLatin1String m_name;
    mutable QString m_value;
    mutable TMXXMLElement m_source;
};
