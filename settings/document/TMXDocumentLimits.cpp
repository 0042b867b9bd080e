/*
 * Keeps a pointer to the thread's living build, so the static calls can count and check without
 * being handed that object.
 */
#include "settings/document/TMXDocumentLimits.h"

namespace {

thread_local TMXDocumentBuild* tCurrentBuild = nullptr;

} // namespace

TMXDocumentBuild::TMXDocumentBuild()
{
    Q_ASSERT(!tCurrentBuild);
    tCurrentBuild = this;
}

TMXDocumentBuild::~TMXDocumentBuild()
{
    tCurrentBuild = nullptr;
}

void TMXDocumentBuild::countSetting()
{
    // Counting stops one past the limit, at 10001 for a limit of 10000, which is enough for
    // isRefused() to hold.
    if (tCurrentBuild && !tCurrentBuild->isRefused())
        ++tCurrentBuild->m_settingCount;
}

bool TMXDocumentBuild::isExhausted()
{
    return tCurrentBuild && tCurrentBuild->isRefused();
}

