#pragma once

#include "features/storage/TMXStorageListController.h"
#include "features/storage/TMXPSFontFormInfo.h"

#include <QList>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMXFeatureTableView;

// The PostScript fonts-and-forms dialog: lists the device's forms and fonts, uploads a font or form file,
// deletes checked entries, prints the device's list and reads it again. Created once by the settings page
// and run modally each time. Main thread; the upload runs on a worker.
class TMXFontAndFormController : public TMXStorageListController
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
    void printList();
    void refreshList();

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

protected:
    int dataCount() const override { return int(m_dataArray.size()); }
    bool isShown(int index) const override;
    bool isSelected(int index) const override { return m_dataArray.at(index).isSelected(); }
    void setSelected(int index, bool selected) override { m_dataArray[index].setIsSelected(selected); }
    QVariant valueForColumn(int index, const QString& column) const override;
    TMXFeatureTableView* listTable() const override { return formTable; }

private:
    QString shownType() const;
    void updateButtonState();
    void updateTable();
    void initializeLocalisation();

    QList<TMXPSFontFormInfo> m_dataArray;
    int m_numberOfFormItem = 0;
    int m_numberOfFontItem = 0;
    QString m_filePath;
};
