/*
 * Keeps one process-wide pointer to the installed dialogs; install replaces it without deleting.
 */
#include "settings/TMXStorageDialogs.h"

namespace {
TMXStorageDialogs* gDialogs = nullptr;
} // namespace

TMXStorageDialogs* TMXStorageDialogs::instance()
{
    return gDialogs;
}

void TMXStorageDialogs::install(TMXStorageDialogs* dialogs)
{
    gDialogs = dialogs;
}
