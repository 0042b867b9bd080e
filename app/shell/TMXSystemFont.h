#pragma once

#include <QFont>

// The system font at a size given in points of the original windows. Their frames are in points, one point
// to one pixel, so the sizes are pixel sizes here, and texts keep the room that the windows give them.
class TMXSystemFont
{
public:
    static constexpr int kDefaultSize = 13;

    static QFont systemFontOfSize(int size);
    static QFont boldSystemFontOfSize(int size);
};
