/*
 * Sets plain text and the font once in the constructor, so captions and values shown through it
 * look alike.
 */
#include "settings/TMXSettingLabel.h"

#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXSystemFont.h"

TMXSettingLabel::TMXSettingLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
}

QString TMXSettingLabel::captionFor(const QString& key)
{
    return TMXShellServices::translated(key, QStringLiteral(":"));
}
