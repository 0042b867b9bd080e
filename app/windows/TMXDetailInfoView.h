#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class TMXPrinter;
class TMXTableView;
class TMXTonerLevelView;

// The advanced window's Home pane: one printer's facts, its state with icon and detail text, its toner and
// paper tables (served by the application controller) and a button that opens the user's guide. Missing or
// blank facts show the translated "Not Available".
class TMXDetailInfoView : public QWidget
{
public:
    static constexpr int kMinimumWidth = 934;
    static constexpr int kMinimumHeight = 622;

    explicit TMXDetailInfoView(QWidget* parent = nullptr);

    // Tables allow an empty selection and are served by the controller; the status icon; the captions.
    void awakeFromNib();
    void initializeLabelOutlets();
    void addColonsToRequiredOutlets();
    TMXTableView* mTonerTableView() const { return m_tonerTableView; }
    TMXTableView* mPaperTableView() const { return m_paperTableView; }
    void setValueForTextField(QLabel* field, const QString& value);
    void updatedPrinterInformation(const std::shared_ptr<TMXPrinter>& printer);
    void updatePrinterStatus(const std::shared_ptr<TMXPrinter>& printer);
    void updateTonerInformation(const std::shared_ptr<TMXPrinter>& printer);
    void updatePaperInformation(const std::shared_ptr<TMXPrinter>& printer);
    void guideButtonClicked(QObject* sender);

    QLabel* mStatusImage;
    QLabel* mPrinterImage;
    QLabel* mStatusTextField;
    QLabel* mDetailStatusTextField;
    QLabel* mModelNameValueTextField;
    QLabel* mHostNameValueTextField;
    QLabel* mSerialNumberValueTextField;
    QLabel* locationTextField;
    QLabel* mIPAddressValueTextField;
    QLabel* mHardwareAddressValueTextField;
    QPushButton* guideButton;
    QLabel* mDetailStatusSmallTextField;
    QLabel* printerInformationLabel;
    QLabel* suppliesInformationLabel;
    QLabel* paperInformationLabel;
    QLabel* statusInformationLabel;
    QLabel* percentageValueLabel;
    QLabel* modelNameLabel;
    QLabel* hostNameLabel;
    QLabel* locationLabel;
    QLabel* serialNumberLabel;
    QLabel* ipAddressLabel;
    QLabel* hardwareAddressLabel;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* caption(const char* name, const QString& text, int y, bool heading = false);
    QLabel* value(const char* name, int y);

    TMXTableView* m_tonerTableView;
    TMXTableView* m_paperTableView;
};
