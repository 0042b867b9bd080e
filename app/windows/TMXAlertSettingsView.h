#pragma once

#include <QWidget>

// A plain white pane that holds nothing: the advanced window's placeholder.
class TMXAlertSettingsView : public QWidget
{
public:
    explicit TMXAlertSettingsView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
