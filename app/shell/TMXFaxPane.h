#pragma once

#include "app/shell/TMXSettingsPane.h"

#include <QByteArray>
#include <QVariantMap>

// What the shell asks of the fax-to-computer pane (TMXPCFaxSettingsView of the features).
class TMXFaxPane : public TMXSettingsPane
{
public:
    using TMXSettingsPane::TMXSettingsPane;

    virtual QVariantMap loginDetailsDict() { return {}; }
    // The file-name preview, which the advanced window hides when the pane changes; null when none.
    virtual QWidget* fileNameTextView() { return nullptr; }
    virtual bool isFaxPresent(const QByteArray& capXMLData, bool withIP) { return false; }
    virtual bool shouldShowGuideScreen() { return false; }
    // The outside service's reply data, possibly empty (the reply router ended the reply's wait).
    virtual void updateCurrentSettings(const QVariantMap& data) { }
};
