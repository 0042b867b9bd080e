// A device's settings document as the page reads it: parsed within its limits, made into the model (every
// setting's parts, read when asked for), its rules registered and evaluated for each control as a sender, and
// the save document of each page, which must be well-formed XML whatever the device sent.
#include "settings/document/TMXCheckBox.h"
#include "settings/document/TMXComboBox.h"
#include "settings/document/TMXDependencyManager.h"
#include "settings/document/TMXDeviceSetting.h"
#include "settings/document/TMXDialog.h"
#include "settings/document/TMXDialogButton.h"
#include "settings/document/TMXEditBox.h"
#include "settings/document/TMXEmulationPage.h"
#include "settings/document/TMXEmulationSetting.h"
#include "settings/document/TMXGroup.h"
#include "settings/document/TMXPaperSetting.h"
#include "settings/document/TMXPasswordEditBox.h"
#include "settings/document/TMXPasswordPopup.h"
#include "settings/document/TMXSettingsConstants.h"
#include "settings/document/TMXStaticText.h"

#include <QByteArray>
#include <QSet>

#include <pugixml.hpp>

#include <cstdlib>

namespace {

// Asks each setting for the parts it reads on demand; the document's depth limit bounds the recursion.
void visit(const TMXControlList& controls)
{
    for (const auto& control : controls) {
        control->displayString();
        control->controlName();
        // The first cast that succeeds picks the branch and ends the chain, so a type derived from
        // another one tested here has to come before its base. A control that matches no branch
        // only has its two names read.
        if (const auto combo = std::dynamic_pointer_cast<TMXComboBox>(control)) {
            combo->factoryValue();
            for (const auto& entry : combo->comboEntries())
                combo->isItemDisabled(entry->entryValue());
            combo->getComboEntryForValue(combo->currentValue());
        } else if (const auto checkBox = std::dynamic_pointer_cast<TMXCheckBox>(control)) {
            checkBox->factoryValue();
            checkBox->getStateForValue(checkBox->currentValue());
        } else if (const auto editBox = std::dynamic_pointer_cast<TMXEditBox>(control)) {
            editBox->maxValue();
            editBox->allowedCharacterSet();
            editBox->unAllowedCharacterSet();
        } else if (const auto password = std::dynamic_pointer_cast<TMXPasswordEditBox>(control)) {
            password->minValue();
            password->maxValue();
            password->allowedCharacterSet();
        } else if (const auto group = std::dynamic_pointer_cast<TMXGroup>(control)) {
            // A group without an entry list is visited as an empty list, which ends this branch of
            // the recursion.
            visit(group->groupEntries().value_or(TMXControlList()));
        } else if (const auto dialog = std::dynamic_pointer_cast<TMXDialogButton>(control)) {
            // Both pointers are tested before the page is used, so a button lacking its dialog, or
            // a dialog lacking its page, is passed over.
            if (dialog->dialogData() && dialog->dialogData()->dialogPage())
                visit(dialog->dialogData()->dialogPage()->childControls());
        } else if (const auto popup = std::dynamic_pointer_cast<TMXPasswordPopup>(control)) {
            visit(popup->childArray());
        } else if (const auto emulation = std::dynamic_pointer_cast<TMXEmulationPage>(control)) {
            visit(emulation->emulationControls());
        } else if (const auto chooser = std::dynamic_pointer_cast<TMXEmulationSetting>(control)) {
            // The pages' children are visited directly; the page objects themselves do not go
            // through the chain above.
            for (const auto& page : chooser->emulationPages())
                visit(page->childControls());
        } else if (const auto paper = std::dynamic_pointer_cast<TMXPaperSetting>(control)) {
            visit(paper->childControlsArray());
            paper->tableHeaderDict();
            for (const auto& tray : paper->trayArray()) {
                // A tray may have no paper size, and its two getters are called only when it does.
                if (tray->paperSize()) {
                    tray->paperSize()->factoryValue();
                    tray->paperSize()->paperSizeEntries();
                }
            }
        } else if (const auto text = std::dynamic_pointer_cast<TMXStaticText>(control)) {
            text->currentValue();
        }
    }
}

} // namespace

// Each input runs through one chain: bytes to XML tree, tree to setting model, model to value
// maps, then pages and rules. A document refused at either of the first two steps is a normal
// outcome and returns 0; only a crash or the abort below marks an input as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy: a read past the end is seen.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TMXDocumentRefusal refusal = TMXDocumentRefusal::None;
    const TMXXMLElement root = TMXXMLElement::parseDocument(bytes, &refusal);
    if (root.isNull())
        return 0;
    const auto setting = TMXDeviceSetting::createFromElement(root, QStringLiteral("TMXInfo"), &refusal);
    if (!setting)
        return 0;
    setting->setSettingsXMLDocument(root);

    // Both maps are filled once from the whole setting, before the page loop, and the rules
    // further down work from them. The keys of the current map also serve as the list of senders.
    TMXValueMap current;
    TMXValueMap firmware;
    setting->fillControlCurrentValue(current);
    setting->fillControlFirmwareValue(firmware);
    for (const auto& page : setting->pageArray()) {
        page->displayString();
        visit(page->childControls());
        const QString fragments = page->getUpdatedStringValue();
        // Null means there is nothing to save for this page. An empty but non-null string goes on,
        // and then the wrapper alone has to parse.
        if (fragments.isNull())
            continue;
        using namespace TMXSettings;
        const QByteArray save
            = (QString(kXMLDeclaration) + kSaveDocumentStart + fragments + kSaveDocumentEnd).toUtf8();
        pugi::xml_document parsed;
        // The parse result converts to false on any pugixml error, and the abort turns that into a
        // reported input.
        if (!parsed.load_buffer(save.constData(), size_t(save.size())))
            std::abort();
    }

    if (const auto& rules = setting->dependencyManager()) {
        TMXValueMap events;
        rules->registerForEvents(events);
        // The empty sender evaluates the rules once with no control named as the cause, before the
        // controls take their turns.
        rules->updateDependentControls(current, firmware, QString());
        // Every control as the sender of a change, and of its event when it has one.
        int senders = 0;
        // The cap bounds the time one input can take: with 200 controls, the first 64 in map order
        // become senders.
        for (auto it = current.cbegin(); it != current.cend() && senders < 64; ++it, ++senders) {
            rules->updateDependentControlsTouchedBy({it.key()}, current, firmware, it.key());
            if (events.contains(it.key())) {
                // The event value goes into a copy, so the map being iterated stays unchanged and
                // the next sender starts from the plain current values.
                TMXValueMap withEvent = current;
                withEvent.insert(it.key(), events.value(it.key()));
                rules->updateDependentControls(withEvent, firmware, it.key());
            }
        }
    }
    return 0;
}
