#pragma once

#include <memory>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// The program's interface: the supplies window and its preferences window, laid out as the installation
// ships them, with English button titles and the gauge's unknown picture until the controller fills them.
// Every outlet's objectName is its name. Main thread only.
class OrdalisInterface
{
public:
    OrdalisInterface();
    ~OrdalisInterface();
    OrdalisInterface(const OrdalisInterface&) = delete;
    OrdalisInterface& operator=(const OrdalisInterface&) = delete;

    // Owns every other widget, the preferences window included.
    QWidget* tonerWindow = nullptr;
    QLabel* titleText = nullptr;
    QLabel* subTitleText = nullptr;
    QLabel* onlineOrderTitle = nullptr;
    QLabel* onlineOrderSubTitle = nullptr;
    QLabel* onlineLink = nullptr;
    QLabel* phoneOrderTitle = nullptr;
    QLabel* phoneOrderSubTitle = nullptr;
    QComboBox* country = nullptr;
    QLabel* phoneNumber = nullptr;
    QLabel* environmentTitle = nullptr;
    QLabel* environmentSubTitle = nullptr;
    QLabel* environmentLink = nullptr;
    QPushButton* preferencesButton = nullptr;
    QPushButton* closeButton = nullptr;
    QDialog* preferenceWindow = nullptr;
    QCheckBox* checkBox = nullptr;
    QLabel* checkBoxText = nullptr;
    QLabel* note = nullptr;
    QLabel* noteText = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* serviceTag = nullptr;
    QLabel* tonerLevelTitle = nullptr;
    QLabel* tonerLevel = nullptr;

private:
    void buildTonerWindow();
    void buildPreferenceWindow();

    std::unique_ptr<QWidget> m_tonerWindow;
};
