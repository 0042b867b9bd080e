#pragma once

#include "features/TMXFeatureTableSource.h"
#include "features/storage/TMXFontMacroInfo.h"

#include <QList>
#include <QVariantMap>

#include <memory>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TMXFeatureTableView;
class TMXRestrictedTextField;
class TMXStoragePage;

// The PCL fonts-and-macros dialog: lists the device's fonts and macros by ID, uploads a font or macro file
// under an ID, deletes checked entries, enables or disables one macro, prints the device's list and reads
// it again. Created once by the settings page. Main thread; uploads and device exchanges run on workers.
class TMXFontAndMacroController : public TMXFeatureTableSource
{
public:
    // The page is not owned; it outlives the controller.
    explicit TMXFontAndMacroController(TMXStoragePage* page);
    ~TMXFontAndMacroController() override;

    // {"Font": fonts, "Macro": macros}, each a QList of records: fills the list and runs the window modally.
    void showFontAndMacroInfo(const QVariantMap& info);
    void updateDataSource(const QVariantMap& info);

    // Actions.
    void typePopupSelectionDidChange();
    void enable(bool enableMacro);
    void deleteItems();
    void add();
    void browseFile();
    void browseCancel();
    void sendFile();
    void printList();
    void refresh();
    void ok();

    int numberOfRowsInTableView(TMXFeatureTableView* table) override;
    QVariant objectValueForTableColumnRow(
        TMXFeatureTableView* table, const QString& column, int row) override;
    void setObjectValueForTableColumnRow(
        TMXFeatureTableView* table, const QVariant& value, const QString& column, int row) override;
    void didClickTableColumn(TMXFeatureTableView* table, const QString& column) override;
    // The enabled macro's ID is drawn in red.
    QVariant foregroundForTableColumnRow(
        TMXFeatureTableView* table, const QString& column, int row) override;

    // The PJL header of an upload: a font or a macro of that byte size under that ID.
    static QByteArray uploadHeader(bool font, qint64 size, int id);
    bool isFontSelected() const;
    QList<TMXFontMacroInfo> getArrayOfType(const QString& type) const;
    const QList<TMXFontMacroInfo>& dataArray() const { return m_dataArray; }
    QDialog* window() const { return m_window.get(); }

    QComboBox* typePopupButton = nullptr;
    TMXFeatureTableView* fontMacroTable = nullptr;
    QPushButton* enableButton = nullptr;
    QPushButton* disableButton = nullptr;
    QPushButton* printListButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* refreshButton = nullptr;
    QLabel* titletextField = nullptr;
    QLabel* typePopupTextField = nullptr;
    QDialog* fileSelectWindow = nullptr;
    QLabel* fileNameLabel = nullptr;
    QLineEdit* fileBrowser = nullptr;
    QPushButton* bBrowse = nullptr;
    QLabel* IDNumLabel = nullptr;
    TMXRestrictedTextField* IDNum = nullptr;
    QLabel* note = nullptr;
    QPushButton* bSend = nullptr;
    QPushButton* bCancel = nullptr;

private:
    // The data index of a shown row; -1 when there is none.
    int dataIndexOfRow(int row) const;
    QString shownType() const;
    void uploadFile(const QString& path, const QByteArray& header);
    void updateSelectedItems();
    void updateTable();
    void updateButtonStateForType(const QString& type);
    void setHidden(bool hidden);
    void changeStatus(bool selected);
    void setImageForHeader();
    void addFontColumns();
    void initializeLocalisation();

    TMXStoragePage* m_page;
    std::unique_ptr<QDialog> m_window;
    QList<int> m_checkedRowsSet;
    QList<TMXFontMacroInfo> m_dataArray;
};
