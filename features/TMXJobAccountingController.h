#pragma once

#include "app/shell/TMXJobAccountingPane.h"
#include "app/shell/TMXTableViewDataSource.h"
#include "platform/gui/WorkerSlot.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TMXTableView;

// The job-accounting pane: the user's job-accounting ID and password, and per mode the pages that remain of
// the quota the device keeps for him. The quota exchange is one 193-byte request to TCP 9100 (or USB) and a
// short reply; it runs on a worker while the pane waits. The ID and password live only in the fields and in
// the request, which is dropped once sent. Main thread.
class TMXJobAccountingController : public TMXJobAccountingPane, public TMXTableViewDataSource
{
public:
    // Rows of the table, by mode.
    enum Row { ColorPrint, MonoPrint, ColorCopy, MonoCopy, Scan, Fax, RowCount };

    TMXJobAccountingController();
    ~TMXJobAccountingController() override;

    void refreshQuotaArray() override;
    QWidget* jobAccountingView() override;

    // Job accounting is enabled on the device; blocking (worker threads).
    static bool isJACEnabledNwDevice(const QString& ipAddress);
    static bool isJACEnabledUSBDevice(int vendorID, int productID, const QString& serialNumber = QString());

    // Action of the Get Quota button and of Enter in either field: asks the selected printer for the typed
    // account's quotas on a worker, with progress on the pane; returns at once.
    void getQuotaInformation();

    // The request for the account; the ID and password are cut to their fields (31 and 127 UTF-8 bytes).
    static QByteArray getBuffer(const QString& userID, const QString& password);
    // The reply's payload, or why there is none. Blocking.
    enum class Failure { None, NotResponding, Silent };
    struct Exchange
    {
        Failure failure = Failure::None;
        QByteArray payload;
    };
    static Exchange getJobAccountInfoNW(const QString& ipAddress, const QByteArray& request);
    static Exchange getJobAccountingUSB(
        int vendorID, int productID, const QByteArray& request, const QString& serialNumber = QString());
    // Shows the quotas of a reply's payload; rows without permission show "Not Available".
    void storeAccountInfo(const QByteArray& payload);

    const QStringList& quotaArray() const { return m_quotaArray; }
    const QVariantMap& quotaInformation() const { return m_quotaInformation; }

    int numberOfRowsInTableView(TMXTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXTableView* table, const TMXTableColumn& column, int row) override;
    // Each cell carries the text it draws as its job-account text.
    void willDisplayCellForTableColumnRow(TMXTableView* table, TMXTextFieldCell* cell,
        const TMXTableColumn& column, int row) override;
    bool shouldSelectRow(TMXTableView* table, int row) override { return false; }

private:
    void createView();
    // Every row "Not Available".
    void resetRows();
    void initializeLocalization();
    void showExchange(const Exchange& exchange);

    QPointer<QWidget> m_jobAccountingView;
    TMXTableView* m_quotaTableView = nullptr;
    QLineEdit* m_jobAccountIDField = nullptr;
    QLineEdit* m_jobAccountPasswordField = nullptr;
    QLabel* m_idLabel = nullptr;
    QLabel* m_passswordLabel = nullptr;
    QLabel* m_quotaInfoLabel = nullptr;
    QPushButton* m_getQuotaInfoButton = nullptr;
    QStringList m_modeArray;
    QStringList m_quotaArray;
    QVariantMap m_quotaInformation;
    // The quota query on its worker; a pane shown again drops its answer.
    WorkerSlot m_quotaQuery {nullptr, 2};
};
