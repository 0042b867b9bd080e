#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;

// A toner level as a bar of six small pictures: the lit segments show the toner's colour, the others
// "Default.png". A percentage below 1 lights none; otherwise level = percentage / 16.666666 (single
// precision) and the segments 0 to level are lit, so 100 lights all six.
class TMXTonerLevelView : public QWidget
{
public:
    static constexpr int kSegments = 6;
    static constexpr int kSegmentSide = 16;
    static constexpr int kSegmentStep = 17;
    static constexpr float kNoLevel = -1.0f;

    explicit TMXTonerLevelView(QWidget* parent = nullptr);

    float mPosition() const { return m_position; }
    void setPosition(float position) { m_position = position; }
    float mLevel() const { return m_level; }
    void setLevel(float percentage);
    const QPixmap& mColorImage() const { return m_colorImage; }
    void setColorImage(const QPixmap& image) { m_colorImage = image; }
    void setLevelWithImage(float percentage, const QPixmap& image);

    // Six fresh segments at x = 0, 17, ... 85.
    void addViewsWithImageName();
    void updateViewsWithImageName();
    // How many segments show the colour (for tests and the accessibility text).
    int litSegments() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A picture as the table shows it, worked out again only when the picture or the table changes.
    class Adjusted
    {
    public:
        const QPixmap& on(const QPixmap& source, const QColor& table,
            QPixmap (*adjust)(const QPixmap&, const QColor&));

    private:
        qint64 m_source = 0;
        QRgb m_table = 0;
        QPixmap m_picture;
    };

    void placeSegments();

    float m_position = 0;
    float m_level = kNoLevel;
    QPixmap m_colorImage;
    QList<QLabel*> m_segments;
    QList<bool> m_lit;
    Adjusted m_unlit;
    Adjusted m_colour;
};
