#pragma once

#include <QWidget>

// A plain white pane: shown for an inactive printer or an empty printer list.
class TMXNoInformationView : public QWidget
{
public:
    explicit TMXNoInformationView(QWidget* parent = nullptr);

    // The window's no-information text, centred in the pane, which then owns it.
    void setCaption(QWidget* caption);

protected:
    void paintEvent(QPaintEvent* event) override;
};
