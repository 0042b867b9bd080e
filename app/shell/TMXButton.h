#pragma once

#include <QPushButton>

// A button carrying a text payload that its owner reads when it is pressed (an application path or web
// address in the icon strips, a picture name in the printer strip). Its image sits where the owner puts it:
// alone and centred, left of the title or above it.
class TMXButton : public QPushButton
{
    Q_OBJECT

public:
    enum class ImagePosition { ImageOnly, ImageLeft, ImageAbove };

    using QPushButton::QPushButton;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const QString& message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    ImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePosition position);
    // The picture the button shows (its icon at the icon size).
    QPixmap image() const;
    void setImage(const QPixmap& image);

    // For a picture beside or above the title: the room that the two take as this button draws them.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_tag = 0;
    QString m_message;
    ImagePosition m_imagePosition = ImagePosition::ImageOnly;
    QPixmap m_image;
};
