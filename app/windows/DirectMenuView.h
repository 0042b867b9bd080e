#pragma once

#include <QWidget>

class TMXButton;

// The advanced window's fixed bar of companion buttons: scanning, fax, PDF, the device's web page, colour
// management and application management. The first five launch through the controller by their tags and
// follow the selected printer; fax and PDF are never enabled.
class DirectMenuView : public QWidget
{
public:
    explicit DirectMenuView(QWidget* parent = nullptr);

    // Titles, tool tips and tags for the edition.
    void awakeFromNib();
    // Enables what suits the selected printer (the fax flag is not used).
    void updateDirectMenuAppButtons(bool isScanPresent, bool isFaxPresent);
    void disableAllDirectMenuAppButtons();
    void launchDirectMenuApp(TMXButton* sender);
    void manageApplicationAction(TMXButton* sender);

    TMXButton* mScanApplicationButton() const { return m_scanApplicationButton; }
    TMXButton* mFaxApplicationButton() const { return m_faxApplicationButton; }
    TMXButton* mPDFApplicationButton() const { return m_pdfApplicationButton; }
    TMXButton* mMWSApplicationButton() const { return m_mwsApplicationButton; }
    TMXButton* managementButton() const { return m_managementButton; }
    TMXButton* CHXButton() const { return m_chxButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TMXButton* makeButton(const QString& name, const QString& title, const QString& image);
    void layoutButtons();

    TMXButton* m_scanApplicationButton;
    TMXButton* m_faxApplicationButton;
    TMXButton* m_pdfApplicationButton;
    TMXButton* m_mwsApplicationButton;
    TMXButton* m_managementButton;
    TMXButton* m_chxButton;
};
