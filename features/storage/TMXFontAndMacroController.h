#pragma once

#include "features/storage/TMXStorageListController.h"
#include "features/storage/TMXFontMacroInfo.h"

#include <QList>
#include <QVariantMap>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TMXFeatureTableView;
class TMXRestrictedTextField;

// The PCL fonts-and-macros dialog: lists the device's fonts and macros by ID, uploads a font or macro file
// under an ID, deletes checked entries, enables or disables one macro, prints the device's list and reads
// it again. Created once by the settings page. Main thread; uploads and device exchanges run on workers.
class TMXFontAndMacroController : public TMXStorageListController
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
    // Under the macros: what their one red ID means.
    QLabel* enabledMacroNote = nullptr;
    QDialog* fileSelectWindow = nullptr;
    QLabel* fileNameLabel = nullptr;
    QLineEdit* fileBrowser = nullptr;
    QPushButton* bBrowse = nullptr;
    QLabel* IDNumLabel = nullptr;
    TMXRestrictedTextField* IDNum = nullptr;
    QLabel* note = nullptr;
    QPushButton* bSend = nullptr;
    QPushButton* bCancel = nullptr;

protected:
    int dataCount() const override { return int(m_dataArray.size()); }
    bool isShown(int index) const override { return m_dataArray.at(index).isFont() == isFontSelected(); }
    bool isSelected(int index) const override { return m_dataArray.at(index).isSelected(); }
    void setSelected(int index, bool selected) override { m_dataArray[index].setIsSelected(selected); }
    QVariant valueForColumn(int index, const QString& column) const override;
    TMXFeatureTableView* listTable() const override { return fontMacroTable; }

private:
    QString shownType() const;
    void updateTable();
    void updateButtonStateForType(const QString& type);
    void setHidden(bool hidden);
    void addFontColumns();
    void initializeLocalisation();

    QList<TMXFontMacroInfo> m_dataArray;
};
