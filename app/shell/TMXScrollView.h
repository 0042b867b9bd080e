#pragma once

#include <QScrollArea>

// A scroll area with a black one-point frame drawn around it.
class TMXScrollView : public QScrollArea
{
public:
    explicit TMXScrollView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
