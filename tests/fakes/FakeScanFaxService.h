#pragma once

#include "tests/fakes/FakeService.h"

// The scan/fax service ("com.korvane.Dev2PC"): keeps one scan and one fax setting and answers the commands
// of both features; "ENABLE_STATE" is "ENABLED" while scanning or faxing to the computer is on.
class FakeScanFaxService : public FakeService
{
public:
    explicit FakeScanFaxService(FakeServiceOptions options);

protected:
    QVariantMap answer(const QString& command, const QVariantMap& data) override;

private:
    bool m_scanEnabled;
    bool m_faxEnabled = false;
    QString m_scanID;
    QString m_scanPassword;
    QVariantMap m_faxSetting;
};
