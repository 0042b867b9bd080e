#pragma once

#include <QLabel>

// The caption of a setting view: plain text (never markup), not editable, no border or background, in the
// system font of the original forms.
class TMXSettingLabel : public QLabel
{
public:
    explicit TMXSettingLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The translation of the key with ":" appended, as every setting's caption reads; "" for no key.
    static QString captionFor(const QString& key);
};
