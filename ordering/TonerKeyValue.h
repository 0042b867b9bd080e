#pragma once

#include <QString>

// One entry of the country pop-up: a key of the data file's "Phone" section and its translation, the
// country name shown.
struct TonerKeyValue
{
    QString key;
    QString keyValue;
};
