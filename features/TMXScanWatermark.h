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

    const QVariantMap& watermarkDictionary() const { return m_watermarkDictionary; }
    void setWatermarkDictionary(const QVariantMap& record) { m_watermarkDictionary = record; }
    // The angle modes offered (the same for every device).
    void loadAngleChoices();
    // First page only means nothing to a flatbed, which scans one page.
    void setFirstPageEnabled(bool enabled);

    // Runs the dialog modally; OK keeps what it shows as the record.
    void watermarkOptions();
    void updateWatermarkView(const QVariantMap& record);
    void saveWatermarkPreferences();

    // The dialog's actions. OK: false (with a message) when the dialog must stay open.
    bool saveWatermark();
    void cancelChanges();
    void radioButtonAction(bool text, bool byUser);
    // The font, angle and text-list pop-ups.
    void popUpSelectionDidChange(QComboBox* popUp);
    void changeAngle();
    void browseImage();
    void addTextString();
    void removeTextString();
    // Any other control.
    void watermarkValueChanged();
    // The typed angle.
    void controlTextDidChange(QLineEdit* field);

    bool watermarkOkButtonEnabled() const;
    void setWatermarkOkButtonEnabled(bool enabled);
    // The text controls; the angle's own follow its mode.
    void enableTextControls(bool enabled);
    // The angle field and stepper.
    void updateAngleOutlets(bool enabled);
    const QStringList& textStringArray() const { return m_textStringArray; }
    QDialog* watermarkWindow() const { return m_watermarkWindow; }

    static QStringList systemSizeArray();
    static QStringList stylesForFontFamily(const QString& family);
    // Whether a font style is offered, and the name it is offered under ("Regular" as "Normal", "Bold
    // Italic" as "Bold_Italic").
    static bool checkTypeInterface(QString& styleName);
    static int getIndexFromString(const QString& angleMode);
    static QString getStyleFromString(const QString& style);

private:
    void createWindow();
    QList<QWidget*> textControls() const;
    void fillStylePopup();
    void chooseColor();

    std::function<void()> m_changed;
    QVariantMap m_watermarkDictionary;
    QStringList m_textStringArray;
    QDialog* m_watermarkWindow = nullptr;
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
    QPushButton* m_watermarkOkButton = nullptr;
    QPushButton* m_watermarkCancelButton = nullptr;
};
