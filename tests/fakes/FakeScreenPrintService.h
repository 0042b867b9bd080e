#pragma once

#include "tests/fakes/FakeService.h"

// The screen-print service ("com.korvane.ScrPrtMon"): one switch, and "ENABLE_STATE" answers by it.
class FakeScreenPrintService : public FakeService
{
public:
    explicit FakeScreenPrintService(FakeServiceOptions options);

protected:
    QVariantMap answer(const QString& command, const QVariantMap& data) override;

private:
    bool m_enabled;
};
