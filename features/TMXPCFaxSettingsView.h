#pragma once

#include "app/shell/TMXFaxPane.h"
#include "platform/gui/WorkerSlot.h"

#include <QDateTime>
#include <QVariantMap>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMXPopUpButton;
class TMXStatusLabelView;
class TMXTextView;

// The fax-to-computer pane: whether the outside scan/fax service receives the selected device's faxes, and
// how it stores them (folder, sub-folder rule, prefix, image type, action after receipt, printing). The
// settings live in the service only; the pane sends them and shows its replies. Main thread; the fax status
// is read on a worker.
class TMXPCFaxSettingsView : public TMXFaxPane
{
public:
    enum FolderRow { NoFolderRow, DateFolderRow, SenderFolderRow };
    enum ActionRow { NotifyRow, OpenWithRow, NoActionRow };

    explicit TMXPCFaxSettingsView(QWidget* parent = nullptr);
    ~TMXPCFaxSettingsView() override;

    QWidget* fileNameTextView() override;
    bool isFaxPresent(const QByteArray& capXMLData, bool withIP) override;
    bool shouldShowGuideScreen() override;
    void updateCurrentSettings(const QVariantMap& data) override;
    bool pageChangeShowAlert() override;
    void resetIsModified() override;

    // The capability data of the selected printer (the scan pane's).
    void setCapXMLData(const QByteArray& data) { m_capXMLData = data; }
    QString commandString() const { return m_commandString; }
    void setCommandString(const QString& command) { m_commandString = command; }
    const QVariantMap& currentPrinterSettingsDict() const { return m_currentPrinterSettingsDict; }
    bool faxStatus() const { return m_faxStatus; }

    // Actions.
    void saveFaxSettings();
    void enableFaxSettings(bool byUser);
    void matrixSelectionDidChange(bool byUser);
    // The record of the controls, as "CHANGE_FAXSETTING" carries it.
    QVariantMap faxSettingRecord() const;
    // The path a fax received at that time would get.
    QString fileNamePreview(const QDateTime& time) const;
    void setSaveButtonEnabled(bool enabled);
    bool isSaveButtonEnabled() const;
    void enableControls(bool enable);
    // The prefix editing ended: an empty prefix becomes "FAX".
    void prefixEditingDidEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillControls(const QVariantMap& data);
    void enableStep();
    void startFaxStatusWorker();
    void refreshPreview();
    QString prefixText() const;
    QString selectedImageType() const;

    QButtonGroup* m_faxSettingMatrix;
    QButtonGroup* m_saveNameFormatMatrix;
    QButtonGroup* m_actionAfterReceivedMatrix;
    TMXPopUpButton* m_imageTypePopup;
    QLineEdit* m_saveLocationField;
    TMXTextView* m_prefixField;
    QLabel* m_fileNameTextView;
    TMXStatusLabelView* m_faxStatusLabelView;
    QPushButton* m_searchButton;
    QCheckBox* m_printReceivedCheckBox;
    QPushButton* m_saveButton;
    QLabel* m_saveLocationLabel;
    QLabel* m_prefixLabel;
    QLabel* m_receivingInfoLabel;
    QLabel* m_actionAfterLabel;
    QLabel* m_imageTypeLabel;
    QVariantMap m_currentPrinterSettingsDict;
    QString m_commandString;
    bool m_faxStatus = false;
    QByteArray m_capXMLData;
    bool m_fillingControls = false;
    // The fax status, read with progress on the pane; the latest read shows.
    WorkerSlot m_faxStatusRead;
};
