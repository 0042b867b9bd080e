#pragma once

#include <QVariantMap>

#include <memory>

class QDialog;
class QLabel;
class QPushButton;
class TMXStoragePage;

// The memory window: the device's total, used and available storage in kilobytes, and the erase of every
// font, form and macro downloaded into it. Loaded once, refilled on every showing. Main thread.
class TMXMemoryDetails
{
public:
    // The page is not owned; it outlives the window.
    explicit TMXMemoryDetails(TMXStoragePage* page);
    ~TMXMemoryDetails();

    // Runs the window modally, filled from the figures ("TotalMemory", "UsedMemory", "AvailableMemory").
    void showDetailWindow(const QVariantMap* detailsDict);
    void runDetailWindowWithTitle(const QString& title, const QVariantMap* detailsDict);
    void setAllTextfields(const QVariantMap* detailsDict);
    static void setValueForTextField(QLabel* field, const QString& value);
    // 131072 gives "131,072"; any fraction is cut; no text gives none.
    static QString getFormattedNumberStringFromString(const QString& text);

    void OK();
    void reset();

    QDialog* detailsWindow() const { return m_detailsWindow.get(); }
    QLabel* title = nullptr;
    QLabel* totalMemory = nullptr;
    QLabel* totalMemoryValue = nullptr;
    QLabel* usedMemory = nullptr;
    QLabel* usedMemoryValue = nullptr;
    QLabel* availableMemory = nullptr;
    QLabel* availableMemoryValue = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* okButton = nullptr;

private:
    void loadWindow();
    void initializeLocalization();

    TMXStoragePage* m_page;
    std::unique_ptr<QDialog> m_detailsWindow;
};
