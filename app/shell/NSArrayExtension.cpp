/*
 * Membership tests for text lists and for mixed variant lists; an empty list gives false.
 */
#include "app/shell/NSArrayExtension.h"

namespace NSArrayExtension {

bool isStringPresent(const QStringList& list, const QString& text, Qt::CaseSensitivity options)
{
    bool present = false;
    for (const QString& element : list)
        present = present || element.compare(text, options) == 0;
    return present;
}

bool isStringPresent(const QVariantList& list, const QString& text, Qt::CaseSensitivity options)
{
    bool present = false;
    // The type test keeps a number 5 from matching the text "5", which toString would produce.
    for (const QVariant& element : list)
        present = present
            || (element.typeId() == QMetaType::QString && element.toString().compare(text, options) == 0);
    return present;
}

} // namespace NSArrayExtension
