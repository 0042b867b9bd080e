#pragma once

#include "app/shell/TMXButton.h"
#include "app/windows/TMXClipView.h"
#include "model/TMXPrinter.h"

#include <QPointer>

// The basic window's strip of printers: one button per printer, its tag the printer's index in the list and
// its picture the printer's state. A click selects the printer (the controller fetches it) and marks the
// button as selected.
class TMXIconVerticalScrollerView : public TMXClipView
{
public:
    static constexpr int kButtonHeight = 44;
    static constexpr int kImageSide = 42;
    static constexpr int kItemStep = 56;

    TMXIconVerticalScrollerView(const QSizeF& size, QWidget* parent);

    void updateViewWithContentArray(const TMXPrinterArray& printers);
    const TMXPrinterArray& printers() const { return m_printers; }
    void updateViewFromPreferences() override;
    void showDetailPrinterInfo(TMXButton* button);
    // The previous selected button gets its plain picture back; this one its picture over the selection
    // backdrop.
    void setSelectedState(TMXButton* button);
    // The item of that tag: selected as by a click, or only marked.
    void selectItemWithTag(int tag);
    void updateItemWithTag(int tag);
    // The item of that printer shows its state as the printer's record holds it; nothing when the strip does
    // not list it (a refresh replaced it).
    void showStateOfPrinter(const std::shared_ptr<TMXPrinter>& printer);
    TMXButton* lastSelectedButton() const { return m_lastSelectedButton; }
    void setLastSelectedButton(TMXButton* button);
    // The tag of the item last selected; kept across rebuilds of the strip, -1 before any.
    int lastSelectedTag() const { return m_lastSelectedTag; }
    TMXButton* itemWithTag(int tag) const;

protected:
    qsizetype contentsCount() const override { return m_printers.size(); }
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture and the spoken state of the printer's state.
    static void setStateOfPrinter(TMXButton* button, const TMXPrinter& printer);

    TMXPrinterArray m_printers;
    QPointer<TMXButton> m_lastSelectedButton;
    int m_lastSelectedTag = -1;
};
