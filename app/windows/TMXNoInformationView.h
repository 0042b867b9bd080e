#pragma once

#include <QWidget>

// A plain white pane: shown for an inactive printer or an empty printer list.
class TMXNoInformationView : public QWidget
{
public:
    explicit TMXNoInformationView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
