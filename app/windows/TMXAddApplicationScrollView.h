#pragma once

#include "app/windows/TMXClipView.h"

class TMXButton;

// The add-application window's icon chooser: a horizontal strip of the pictures in one folder (an
// application's resources), one toggle button each; a click chooses that picture as the entry's icon.
class TMXAddApplicationScrollView : public TMXClipView
{
public:
    static constexpr int kItemWidth = 40;
    static constexpr int kImageSide = 28;

    TMXAddApplicationScrollView(const QSizeF& size, QWidget* parent);

    // Offers the pictures of the folder; a null folder empties the strip.
    void updateViewWithContentsOfPath(const QString& directory);
    void updateViewFromPreferences() override;
    // Chooses the file shown at that index of the folder's listing.
    void setFileNameByTag(int index);
    // A picture was clicked: it becomes the choice and the management window's icon.
    void launchApp(TMXButton* button);

    const QString& resourcePath() const { return m_resourcePath; }
    void setResourcePath(const QString& path) { m_resourcePath = path; }
    // Full path of the chosen picture; null until one is chosen.
    const QString& selectedImageFilename() const { return m_selectedImageFilename; }
    void setSelectedImageFilename(const QString& path) { m_selectedImageFilename = path; }

private:
    static QStringList listing(const QString& directory);

    QString m_resourcePath;
    QString m_selectedImageFilename;
};
