#pragma once

class QObject;

// Addition to every interface object: translates its visible texts in place, right after its window is
// built.
namespace NSObjectLocalizationExtension {

// Acts by the object's exact class (a subclass is left alone, except a window's direct subclasses and
// TMXHoverButton): button groups (matrices), tables, outlines, combo boxes (pop-ups), buttons, labels and
// line edits (text fields), windows, text edits, tab widgets and menu bars.
void localizedStrings(QObject* object);

} // namespace NSObjectLocalizationExtension
