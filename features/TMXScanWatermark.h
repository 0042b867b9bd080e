#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMXPopUpButton;
class TMXStepper;

// The scan pane's watermark: a text or an image stamped on every scanned page or on the first only, kept
// as the "Watermark" record of the profile and edited in its own dialog. Main thread.
class TMXScanWatermark : public QObject
{
public:
    // The dialog is the pane's child; changed runs when OK closes it with a change the profile must keep.
    TMXScanWatermark(QWidget* pane, std::function<void()> changed);

    const QVariantMap& record() const { return m_record; }
    void setRecord(const QVariantMap& record) { m_record = record; }
    // The angle modes offered (the same for every device).
    void loadAngleChoices();
    // First page only means nothing to a flatbed, which scans one page.
    void setFirstPageEnabled(bool enabled);

    // Runs the dialog modally; OK keeps what it shows as the record.
    void watermarkOptions();
    void updateWatermarkView(const QVariantMap& record);
    void saveWatermarkPreferences();
    // OK: false (with a message) when the dialog must stay open.
    bool saveWatermark();
    void cancelChanges();
    void radioButtonAction(bool text, bool byUser);
    void addTextString();
    void removeTextString();
    // The typed angle.
    void controlTextDidChange(QLineEdit* field);
    bool okButtonEnabled() const;
    void setOkButtonEnabled(bool enabled);
    QDialog* window() const { return m_window; }

    static QStringList systemSizeArray();
    static QStringList stylesForFontFamily(const QString& family);
    static int getIndexFromString(const QString& angleMode);
    static QString getStyleFromString(const QString& style);

private:
    void createWindow();
    QList<QWidget*> textControls() const;

    std::function<void()> m_changed;
    QVariantMap m_record;
    QStringList m_textStringArray;
    QDialog* m_window = nullptr;
    TMXPopUpButton* m_fontPopup = nullptr;
    TMXPopUpButton* m_sizePopup = nullptr;
    QPushButton* m_colorWell = nullptr;
    TMXPopUpButton* m_stylePopup = nullptr;
    TMXPopUpButton* m_anglePopup = nullptr;
    QComboBox* m_textProfilePopup = nullptr;
    QCheckBox* m_firstPageCheckBox = nullptr;
    QLineEdit* m_imageLocationField = nullptr;
    TMXStepper* m_angleStepper = nullptr;
    QLineEdit* m_angleValueField = nullptr;
    QRadioButton* m_textRadioButton = nullptr;
    QRadioButton* m_imageRadioButton = nullptr;
    QPushButton* m_imageBrowseButton = nullptr;
    QPushButton* m_addTextButton = nullptr;
    QPushButton* m_deleteTextButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
