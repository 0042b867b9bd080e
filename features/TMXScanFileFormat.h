#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QSlider;
class QTabWidget;

// The scan pane's file format options: the JPEG and PDF quality of the profile, edited in their own dialog
// on the tab of the selected format. Main thread.
class TMXScanFileFormat : public QObject
{
public:
    // The dialog is the pane's child; accepted runs when OK closes it.
    TMXScanFileFormat(QWidget* pane, std::function<void()> accepted);

    // Runs the dialog modally on the tab of the format ("JPEG" or "PDF").
    void showImageFormatPropertyWindow(const QString& format);
    void selectTabViewItem(const QString& format);
    void imageFormatPropertyOkAction();
    void imageFormatPropertyCancelAction();
    void fileFormatQualitySliderAction();
    bool fileFormatSaveEnabled() const;
    void setFileFormatSaveEnabled(bool enabled);
    QDialog* window() const { return m_window; }

    // The qualities of a profile record: shown from it, and written into it.
    void showQualities(const QVariantMap& record);
    void storeQualities(QVariantMap& record) const;

private:
    std::function<void()> m_accepted;
    QDialog* m_window = nullptr;
    QTabWidget* m_formatOptionsTabView = nullptr;
    QSlider* m_jpegQualitySlider = nullptr;
    QSlider* m_pdfQualitySlider = nullptr;
    QLabel* m_qualityLabel = nullptr;
    QLabel* m_pdfQualityLabel = nullptr;
    QPushButton* m_imageFormatOkButton = nullptr;
};
