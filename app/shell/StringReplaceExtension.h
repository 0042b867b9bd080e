#pragma once

#include <QString>

// Additions to the text class. A blank is U+0020 only: tabs and line ends are not blanks.
namespace StringReplaceExtension {

// Every occurrence of find, left to right without overlap, replaced; "" for an empty text; the text itself
// when find is empty or does not occur.
QString replaceString(const QString& text, const QString& find, const QString& replacement);
// Empty once every blank is removed.
bool isEmptyString(const QString& text);
// The pieces between blanks, empty ones dropped, joined with joiner.
QString stringByCompressingWhitespaceTo(const QString& text, const QString& joiner);
// The text holds any character of characters.
bool hasSpecialCharactersInSet(const QString& text, const QString& characters);
QString trimStartAndEndWhiteSpaces(const QString& text);
QString removeWhiteSpaces(const QString& text);
// The text equals the translation of key.
bool isEqualToLocalizedString(const QString& text, const QString& key);

} // namespace StringReplaceExtension
