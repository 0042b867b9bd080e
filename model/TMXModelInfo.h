#pragma once

#include <QString>

// Where the application and the maker's model files lie.
class TMXModelInfo
{
public:
    // The folder that holds the application bundle, with a trailing "/".
    static QString getApplicationPath();
    // The model's manual folder when it exists; null otherwise and for a null model.
    static QString getManualPathForModelName(const QString& modelName);
    // getManualPathForModelName for the Korvane and Vorn editions; "" for any other.
    static QString getManualPath(const QString& modelName);
};
