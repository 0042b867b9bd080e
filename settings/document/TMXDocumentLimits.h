#pragma once

#include <QtGlobal>

// The bounds a device's settings document must keep, stated once. Every construct of the document that
// nests (groups and subgroups, dialog settings inside dialogs, pass-code pop-ups, emulation sub-pages,
// the rules of "Dependencies") nests through elements, so the element depth bounds them all; the element
// count bounds the work of reading, and the setting count bounds what the page builds (also where the
// grammar makes several objects from one element). A document past any of them is refused whole.
namespace TMXDocumentLimits {

// Bytes of the document as fetched from the device or read from the file.
inline constexpr qsizetype kMaximumDocumentSize = 4 * 1024 * 1024;
// Elements inside each other, the document element counting as 1.
inline constexpr int kMaximumElementDepth = 32;
inline constexpr int kMaximumElementCount = 100000;
// Pages, settings, groups and their parts made from one document.
inline constexpr int kMaximumSettingCount = 10000;

} // namespace TMXDocumentLimits

// Why a document was not taken.
enum class TMXDocumentRefusal {
    None,
    // Nothing came, or the bytes are not a well-formed document.
    NoDocument,
    TooLarge,
    TooDeep,
    TooManyElements,
    TooManySettings,
};

// While one lives on a thread, every model object made there counts against kMaximumSettingCount; once the
// count is past it the factories make nothing more, so a hostile document cannot multiply its elements into
// objects. Outside a build nothing is counted. Builds do not nest.
class TMXDocumentBuild
{
public:
    TMXDocumentBuild();
    ~TMXDocumentBuild();
    TMXDocumentBuild(const TMXDocumentBuild&) = delete;
    TMXDocumentBuild& operator=(const TMXDocumentBuild&) = delete;

    bool isRefused() const { return m_settingCount > TMXDocumentLimits::kMaximumSettingCount; }

    // Called as each model object is made.
    static void countSetting();
    // True while a build on this thread is past its limit: the factories then make nothing.
    static bool isExhausted();

private:
    int m_settingCount = 0;
};
