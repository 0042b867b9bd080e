#pragma once

#include "features/TMXFeatureTableSource.h"
#include "features/storage/TMXPSFontFormInfo.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TMXFeatureTableView;
class TMXStoragePage;

// The PostScript fonts-and-forms dialog: lists the device's forms and fonts, uploads a font or form file,
// deletes checked entries, prints the device's list and reads it again. Created once by the settings page
// and run modally each time. Main thread; the upload runs on a worker.
class TMXFontAndFormController : public TMXFeatureTableSource
{
public:
    // The page is not owned; it outlives the controller.
    explicit TMXFontAndFormController(TMXStoragePage* page);
    ~TMXFontAndFormController() override;

    // Fills the list, shows "All" and runs the dialog modally.
    void loadTableWithFormArray(const QStringList& forms, const QStringList& fonts);
    void updateFormArray(const QStringList& forms, const QStringList& fonts);

    // Actions.
    void browseFile();
    void addFile();
    void deleteFile();
    void popSelectionDidChange();
    void ok();
    void printList();
    void refreshList();

    int numberOfRowsInTableView(TMXFeatureTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXFeatureTableView* table, const QString& column, int row) override;
    void setObjectValueForTableColumnRow(
        TMXFeatureTableView* table, const QVariant& value, const QString& column, int row) override;
    void didClickTableColumn(TMXFeatureTableView* table, const QString& column) override;

    // The file's text holds "%!PS-AdobeFont" and "/FontName" before its first zero byte.
    static bool isFontFile(const QByteArray& contents);
    // The PostScript token after "/FontName" (a name or a string, read up to the white space or delimiter
    // that ends it), trimmed of "(", ")", "/" and blanks; nothing without "/FontName".
    static std::optional<QString> getFileNameOfFile(const QByteArray& contents);
    // The PJL header of an upload of that kind ("Font" or "Form").
    static QByteArray uploadHeader(const QString& kind, const QString& name, qint64 size);
    // The message that tells why the device cannot be sent this name, translated; empty when it can.
    static QString nameRefusal(const QString& name);
    static QString typeForIndex(int index);

    const QList<TMXPSFontFormInfo>& dataArray() const { return m_dataArray; }
    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& path);
    QDialog* fontAndFormWindow() const { return m_window.get(); }

    QComboBox* showPreferencePopup = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* printListButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* refreshButton = nullptr;
    TMXFeatureTableView* formTable = nullptr;
    QLabel* listLabel = nullptr;
    QLabel* showLabel = nullptr;
    QLineEdit* fileBrowser = nullptr;

private:
    // The data index of a shown row; -1 when there is none.
    int dataIndexOfRow(int row) const;
    QString shownType() const;
    void uploadFile(const QString& kind, const QString& path, const QByteArray& contents);
    void updateButtonState();
    void updateSelectedItems();
    void updateTable();
    void setHeaderTag(int tag);
    void setImageForHeader();
    void changeStatus(bool selected, const QString& type);
    bool getStatusOfSelectedType(const QString& type) const;
    void initializeLocalisation();

    TMXStoragePage* m_page;
    std::unique_ptr<QDialog> m_window;
    QList<int> m_checkedRowsSet;
    QList<TMXPSFontFormInfo> m_dataArray;
    int m_numberOfFormItem = 0;
    int m_numberOfFontItem = 0;
    QString m_filePath;
};
