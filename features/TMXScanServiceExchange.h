#pragma once

#include "platform/gui/WorkerSlot.h"

#include <QObject>
#include <QVariantMap>

#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class TMXPCScanSettingsView;
class TMXScanIDController;
class TMXStatusLabelView;

// The scan pane's exchange with the outside scan/fax service: whether the service receives scans from the
// selected printer (the activation row at the foot of the pane), under which scan ID, and the scanner's
// status. Save sends "ENABLE_SCAN2PC" or "DISABLE_SCAN2PC" when the activation changed and otherwise only
// stores the profile; the replies arrive through the shell's reply router. Main thread; the scanner status
// is read on a worker.
class TMXScanServiceExchange : public QObject
{
public:
    explicit TMXScanServiceExchange(TMXPCScanSettingsView& pane);
    ~TMXScanServiceExchange() override;

    // Save: the profile stored, or the activation change sent (after the scan ID on a network printer).
    void saveUserSettings();
    // The service's reply data, possibly empty (the reply router ended the wait).
    void updateCurrentSettings(const QVariantMap& data);
    void sendOverwriteNotificationToDaemon();
    // The service answered the scan ID that Save asked for before enabling: the enable goes out now.
    void scanIDChangeAnswered();
    // A request of this pane got no reply in time: nothing of it stays pending.
    void replyUnanswered();
    bool showScanIDWhenEnabled();
    void updateScanActivationMatrix(bool enabled);
    void updateScanViewWithDetails(const QVariantMap& settings);
    void updateScanIDText(const QVariantMap& settings);
    void updateScanIDInformation(const QVariantMap& settings, const QString& changedID);
    void resetUserDetails();
    void editScanIDInformation();

    bool scanStatus() const { return m_scanStatus; }
    QString commandString() const { return m_commandString; }
    // 2 when the scan ID dialog was cancelled.
    int scanUpdate() const { return m_scanUpdate; }
    void SetScanUpdate(int update) { m_scanUpdate = update; }
    TMXScanIDController& scanIDDialog() { return *m_scanIDController; }
    // A new printer's load: no scan ID shown until the service names one.
    void clearScanID();

private:
    void createControls(QWidget* pane);
    void sendActivation(const QString& command);

    TMXPCScanSettingsView& m_pane;
    bool m_scanStatus = false;
    QString m_commandString;
    // Save asked for a scan ID and enables once the service has answered it.
    bool m_enableAfterScanID = false;
    QVariantMap m_currentPrinterSettingDict;
    int m_scanUpdate = 0;
    std::unique_ptr<TMXScanIDController> m_scanIDController;
    // The scanner's status, read with progress on the pane; the latest read shows.
    WorkerSlot m_scannerStatusRead;
    QLabel* m_scanActivationLabel = nullptr;
    QButtonGroup* m_scanActivationMatrix = nullptr;
    QRadioButton* m_scanEnabledCell = nullptr;
    QRadioButton* m_scanDisabledCell = nullptr;
    TMXStatusLabelView* m_scanIDlabelView = nullptr;
    QPushButton* m_editScanIDButton = nullptr;
    TMXStatusLabelView* m_statusLabelView = nullptr;
};
