#pragma once

#include "app/shell/TMXLimitTextField.h"

// A password field with a length limit in characters; it behaves as TMXLimitTextField and hides its text.
class TMXSecureTextField : public TMXLimitTextField
{
public:
    explicit TMXSecureTextField(QWidget* parent = nullptr);
};
