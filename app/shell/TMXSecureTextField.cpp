/*
 * Masks the typed characters on screen; text() still returns them unmasked.
 */
#include "app/shell/TMXSecureTextField.h"

TMXSecureTextField::TMXSecureTextField(QWidget* parent)
    : TMXLimitTextField(parent)
{
    setEchoMode(QLineEdit::Password);
}
