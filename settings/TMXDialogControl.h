#pragma once

#include "settings/document/TMXDialog.h"

#include <QDialog>
#include <QVariantMap>

#include "settings/TMXView.h"

class QPushButton;

// The modal window of a "POPUP" setting: the dialog's own setting views over OK and Cancel. OK stores the
// values into the document (they go to the device with the next save of the page); Cancel drops them.
class TMXDialogControl : public QDialog
{
public:
    explicit TMXDialogControl(const std::shared_ptr<TMXDialog>& dialog, QWidget* parent = nullptr);

    const QList<TMXView*>& viewArray() const { return m_viewArray; }
    QPushButton* okButton() const { return m_okButton; }
    bool isDirty() const { return m_isDirty; }
    int getHeightOfView() const;

    // Runs the window modally until it closes.
    void showWindow();
    void showAlertSheet(const QVariantMap& attributes);
    void showOKButton(bool enabled);
    void okButtonClicked();
    void cancelButtonClicked();
    void undoButtonClicked();
    void saveSetting();
    void populateData();
    bool isAnyChildDirty() const;
    void getAllChildViews(TMXViewMap& views);
    void updateControlCurrentValue(TMXValueMap& values);

private:
    std::shared_ptr<TMXDialog> m_dialog;
    QList<TMXView*> m_viewArray;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_isDirty = false;
};
