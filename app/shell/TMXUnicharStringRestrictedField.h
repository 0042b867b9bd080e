#pragma once

#include "app/shell/TMXRestrictedTextField.h"

// A restricted field that compares its UTF-8 length with the limit as signed numbers (a negative limit
// refuses everything).
class TMXUnicharStringRestrictedField : public TMXRestrictedTextField
{
public:
    using TMXRestrictedTextField::TMXRestrictedTextField;

protected:
    bool fitsLengthLimit(qsizetype utf8Length) const override { return utf8Length <= lengthLimit(); }
};
