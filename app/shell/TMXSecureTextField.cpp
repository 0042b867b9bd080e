#include "app/TMXSecureTextField.h"

TMXSecureTextField::TMXSecureTextField(QWidget* parent)
    : TMXLimitTextField(parent)
{
    setEchoMode(QLineEdit::Password);
}
