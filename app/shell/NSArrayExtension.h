#pragma once

#include <QStringList>
#include <QVariantList>

// Addition to the list class.
namespace NSArrayExtension {

// Any element compares equal to text with that sensitivity (every element is compared).
bool isStringPresent(const QStringList& list, const QString& text, Qt::CaseSensitivity options);
bool isStringPresent(const QVariantList& list, const QString& text, Qt::CaseSensitivity options);

} // namespace NSArrayExtension
