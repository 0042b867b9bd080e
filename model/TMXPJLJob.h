#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TMXFontInfo;
class TMXMacroInfo;

// The PJL jobs that go to a device over TCP 9100 and over USB, each built here once for both transports, and
// the readers of the device's answers. Readers take the bytes that arrived and never look past them; a
// field that did not arrive whole reads as empty. Storage kinds are those of TMX::kStorage*.
class TMXPJLJob
{
public:
    // Why a font, form or macro name cannot stand in a PJL command line: the device reads a name up to the
    // first blank, an "=" or quote starts another parameter, a control character another line, a name is
    // printable ASCII, and ".." would name another folder.
    enum class NameProblem {
        None,
        Empty,
        Blank,
        EqualsSign,
        Quote,
        ControlCharacter,
        NotASCII,
        ParentFolder,
    };
    static NameProblem nameProblem(const QString& name);
    static bool isSafeName(const QString& name) { return nameProblem(name) == NameProblem::None; }

    static QByteArray pjlStatusJob();
    static QByteArray targetTypeJob();
    // The size inquiry of storage kind 1 or 2, and the size of its answer.
    static QByteArray memorySizeJob(int kind);
    static uint32_t memorySizeReplySize(int kind);
    // The inquiry of the form (or font) folder of storage kind 1 or 2, and the size of its answer.
    static QByteArray psInfoJob(int kind, bool forms);
    static uint32_t psInfoReplySize(int kind);
    // Lists the forms (or fonts) in the resource folder of storage kind 1 or 2.
    static QByteArray directoryListJob(int kind, bool forms);
    static QByteArray macroInfoJob();
    static QByteArray fontInfoJob();
    static QByteArray enableMacroJob(bool enable, int macroID);
    // One job deleting every named PostScript font (or form): empty for no names, nothing when a name is not
    // safe.
    static std::optional<QByteArray> deletePSFontFormJob(const QStringList& names, bool forms);
    // One job deleting every PCL font or macro with the caller's "Single", "Multiple" and "End" texts (taken
    // as they are); empty for no ids.
    static QByteArray deleteFontMacroJob(const QList<int>& ids, const QVariantMap& commands);
    static QByteArray printListJob(const QByteArray& listName);
    static QByteArray resetStorageJob();
    static QByteArray uel();

    // 1 ready, 2 busy, 0 anything else: the earliest readiness mark lying wholly inside the answer.
    static int readPJLStatus(const QByteArray& reply);
    // The storage kind, 1 up to highestKind; 0 for any other answer.
    static int readTargetType(const QByteArray& reply, int highestKind);
    // The integer value of the available-size field; its first line is not compared. -1 when the field did
    // not arrive.
    static int readAvailableMemory(const QByteArray& reply, int kind);
    // "TotalMemory", "AvailableMemory" and, with both, "UsedMemory" as texts; empty when the answer is not
    // the inquiry's or holds neither field.
    static QVariantMap readStorageInformation(const QByteArray& reply, int kind);
    // The size of the directory listing that the device announces.
    static int readListingSize(const QByteArray& reply, int kind);
    // The size of the whole macro (or font) list from its first bytes; 0 while its count has not arrived.
    static qsizetype macroInfoSize(const QByteArray& head);
    static qsizetype fontInfoSize(const QByteArray& head);
    // The macros, the enabled one marked, as far as their ids arrived.
    static QList<std::shared_ptr<TMXMacroInfo>> readMacroInfo(const QByteArray& reply);
    // The PCL fonts, as far as their records arrived.
    static QList<std::shared_ptr<TMXFontInfo>> readFontInfo(const QByteArray& reply);
};
