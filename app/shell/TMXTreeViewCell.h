#pragma once

#include "app/shell/TMXTextFieldCell.h"

#include <QPixmap>

// A printer row of the printer tree and list: its state picture, the printer's name and, beneath it, its
// address. A group row (no printer name) is drawn as plain text; the basic window's job-accounting line
// (tag 100) draws its own text a little lower.
class TMXTreeViewCell : public TMXTextFieldCell
{
public:
    // Printer types and view types.
    static constexpr int kActivePrinter = 0;
    static constexpr int kInactivePrinter = 1;
    static constexpr int kTreeView = 1;
    static constexpr int kListView = 2;
    static constexpr int kJobAccountingTag = 100;

    // As loaded: the 12-point system font, not selected.
    TMXTreeViewCell();

    const QString& mPrinterName() const { return m_printerName; }
    void setPrinterName(const QString& name) { m_printerName = name; }
    const QString& mPrinterIPAddress() const { return m_printerIPAddress; }
    void setPrinterIPAddress(const QString& address) { m_printerIPAddress = address; }
    const QPixmap& mPrinterImage() const { return m_printerImage; }
    void setImage(const QPixmap& image) { m_printerImage = image; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    int printerType() const { return m_printerType; }
    void setPrinterType(int type) { m_printerType = type; }
    int viewType() const { return m_viewType; }
    void setViewType(int type) { m_viewType = type; }
    const QString& jobAccountInfoString() const { return m_jobAccountInfoString; }
    void setJobAccountInfoString(const QString& text) { m_jobAccountInfoString = text; }

    // The cell draws no selection background of its own.
    QColor highlightColorWithFrame(const QRect& frame, QWidget* controlView) const { return {}; }
    void drawInteriorWithFrame(QPainter& painter, const QRect& frame, QWidget* controlView) override;
    // Where the picture and the two texts of a printer row go (for the row's frame).
    QPoint imageOriginForFrame(const QRect& frame) const;
    QRect textFrameForFrame(const QRect& frame) const;

private:
    QString m_printerName;
    QString m_printerIPAddress;
    QPixmap m_printerImage;
    bool m_selected = false;
    int m_printerType = kActivePrinter;
    int m_viewType = kListView;
    QString m_jobAccountInfoString;
};
