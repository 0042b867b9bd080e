/*
 * Runs a small modal dialog with one quality slider for JPEG and one for PDF. showQualities loads
 * the sliders from a record, showImageFormatPropertyWindow opens the dialog on the matching tab,
 * and storeQualities writes the values back. The sliders hold the values in between; OK only
 * closes the window and calls the function given at construction.
 */
#include "features/TMXScanFileFormat.h"

#include "features/TMXScanSupport.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

using namespace TMXScan;

// The pane owns the window as its parent. The accepted function must not be empty, because OK
// calls it unchecked and an empty std::function throws.
TMXScanFileFormat::TMXScanFileFormat(QWidget* pane, std::function<void()> accepted)
    : m_accepted(std::move(accepted))
{
    m_window = new QDialog(pane);
    m_window->setObjectName("imageFormatPropertyWindow");
    m_window->setWindowTitle(tx("File Format Options"));
    m_window->setFixedSize(380, 200);
    m_formatOptionsTabView = make<QTabWidget>(m_window, "formatOptionsTabView", {10, 56, 360, 134});
    auto* jpeg = new QWidget;
    auto* pdf = new QWidget;
    m_formatOptionsTabView->addTab(jpeg, "JPEG");
    m_formatOptionsTabView->addTab(pdf, "PDF");
    m_qualityLabel = TMXPaneSupport::label(jpeg, "qualityLabel", tx("Quality", " :"), {10, 60, 90, 18});
    m_jpegQualitySlider = make<QSlider>(jpeg, "jpegQualitySlider", {110, 56, 220, 24});
    m_pdfQualityLabel = TMXPaneSupport::label(pdf, "pdfQualityLabel", tx("Quality", " :"), {10, 60, 90, 18});
    m_pdfQualitySlider = make<QSlider>(pdf, "pdfQualitySlider", {110, 56, 220, 24});
    for (QSlider* slider : {m_jpegQualitySlider, m_pdfQualitySlider}) {
        slider->setOrientation(Qt::Horizontal);
        // Set before any value is: a slider's default maximum is 99 and would cut a quality of
        // 100.
        slider->setRange(0, 100);
        // sliderMoved comes from dragging and not from setValue, so loading a record does not
        // enable OK.
        connect(slider, &QSlider::sliderMoved, this, [this] { fileFormatQualitySliderAction(); });
    }
    m_jpegQualitySlider->setValue(kJPEGQualityStart);
    auto* cancelButton = button(m_window, "imageFormatCancelButton", "Cancel", {150, 12, 100, 28});
    connect(cancelButton, &QPushButton::clicked, this, [this] { imageFormatPropertyCancelAction(); });
    m_imageFormatOkButton = button(m_window, "imageFormatOkButton", "OK", {260, 12, 100, 28});
    connect(m_imageFormatOkButton, &QPushButton::clicked, this, [this] { imageFormatPropertyOkAction(); });
}

// The indexes follow the order of the addTab calls in the constructor. Any other format leaves the
// current tab showing.
void TMXScanFileFormat::selectTabViewItem(const QString& format)
{
    if (format == "JPEG")
        m_formatOptionsTabView->setCurrentIndex(0);
    else if (format == "PDF")
        m_formatOptionsTabView->setCurrentIndex(1);
}

void TMXScanFileFormat::showImageFormatPropertyWindow(const QString& format)
{
    selectTabViewItem(format);
    setFileFormatSaveEnabled(false);
    m_window->exec();
    m_window->hide();
}

void TMXScanFileFormat::fileFormatQualitySliderAction()
{
    setFileFormatSaveEnabled(true);
}

void TMXScanFileFormat::imageFormatPropertyOkAction()
{
    // The window closes first, but exec returns only after this handler ends, so the callback has
    // finished by the time showImageFormatPropertyWindow continues.
    m_window->done(QDialog::Accepted);
    m_accepted();
}

void TMXScanFileFormat::imageFormatPropertyCancelAction()
{
    m_window->done(QDialog::Rejected);
}

bool TMXScanFileFormat::fileFormatSaveEnabled() const
{
    return m_imageFormatOkButton->isEnabled();
}

void TMXScanFileFormat::setFileFormatSaveEnabled(bool enabled)
{
    m_imageFormatOkButton->setEnabled(enabled);
}

// The older key wins when both exist: FileFormat_Quality 80 beside JPEG_Quality 50 shows 80. A
// missing value reads as 0, and the slider limits others to 0 to 100.
void TMXScanFileFormat::showQualities(const QVariantMap& record)
{
    m_jpegQualitySlider->setValue(record.contains("FileFormat_Quality")
            ? record.value("FileFormat_Quality").toInt()
            : record.value("JPEG_Quality").toInt());
    m_pdfQualitySlider->setValue(record.value("PDF_Option").toMap().value("PDF_Quality").toInt());
}

// Changes the record in place and leaves unrelated keys alone. FileFormat_Quality has to go,
// because showQualities would prefer it to the value just stored.
void TMXScanFileFormat::storeQualities(QVariantMap& record) const
{
    // Older records kept the qualities under other keys.
    record.remove("FileFormat_Quality");
    record.insert("JPEG_Quality", m_jpegQualitySlider->value());
    record.remove("PDF_Quality");
    // Replaces the nested map whole, so any other entry in PDF_Option is dropped.
    record.insert("PDF_Option", QVariantMap {{"PDF_Quality", m_pdfQualitySlider->value()}});
}
