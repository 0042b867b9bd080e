// ordalis's data file and language table readers with any text: no entry may hold the separator, every
// section must be found by its own name, and a table key must never keep what the reader takes out of it.
#include "fuzz/support/FuzzCheck.h"
#include "ordering/LanguageTranslator.h"
#include "ordering/LocalizationDetails.h"

#include <QString>

using nexolt::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    LocalizationDetails details;
    details.parseText(text);
    for (const SectionData& section : details.tonerDetails()) {
        const SectionData* found = details.tonerDataForType(section.type());
        check(found && found->type() == section.type());
        for (const QString& key : section.keys()) {
            check(!key.contains(QLatin1Char('=')));
            check(!section.value(key)->contains(QLatin1Char('=')));
        }
    }

    LanguageTranslator translator;
    translator.loadTable(text);
    for (auto entry = translator.localeDictionary().cbegin(); entry != translator.localeDictionary().cend();
         ++entry) {
        check(!entry.key().contains(QLatin1Char('.')) && !entry.key().contains(QLatin1Char(':'))
            && !entry.key().contains(QLatin1Char(' ')));
        check(!entry.value().contains(QLatin1Char('=')) && !entry.value().contains(QLatin1Char('\r')));
    }
    return 0;
}
