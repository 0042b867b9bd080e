#include "model/TMXUtilityMethods.h"

#include "model/TMXConstants.h"
#include "model/TMXPaperInfo.h"

#include <cmath>

int TMXUtilityMethods::convertFloatToInt(float value, int floatMultiplier)
{
    const double guarded = std::fabs(static_cast<double>(value)) + 1.0 / (floatMultiplier * 10.0);
    float scaled = static_cast<float>(guarded) * static_cast<float>(floatMultiplier);
    if (value < 0)
        scaled = -scaled;
    // Out-of-range values would be undefined behaviour on conversion.
    if (!(std::fabs(scaled) < 2147483648.0f))
        return scaled < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int>(scaled);
}

QStringList TMXUtilityMethods::parsePSFontFormBytes(const QByteArray& bytes)
{
    static const QString marker = QStringLiteral(" TYPE=FILE ");
    QStringList names;
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype at = lines[i].indexOf(marker);
        if (at >= 0)
            names.append(lines[i].left(at));
    }
    return names;
}

QList<std::shared_ptr<TMXPaperInfo>>& TMXUtilityMethods::reorderPaperArray(
    QList<std::shared_ptr<TMXPaperInfo>>& papers)
{
    for (qsizetype i = 0; i < papers.size(); ++i) {
        if (papers[i] && (papers[i]->input() == TMX::kMPTray || papers[i]->input() == TMX::kManualFeeder)) {
            papers.append(papers.takeAt(i));
            break;
        }
    }
    return papers;
}
