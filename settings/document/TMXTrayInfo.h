#pragma once

#include "settings/document/TMXComboBox.h"
#include "settings/document/TMXNumber.h"
#include "settings/document/TMXPaperSize.h"

// One paper tray of the paper page: its name, paper type, paper size and custom width and height, each
// absent when the tray has none.
class TMXTrayInfo
{
public:
    const QString& trayName() const { return m_trayName; }
    void setTrayName(const QString& name) { m_trayName = name; }
    const std::shared_ptr<TMXComboBox>& paperType() const { return m_paperType; }
    void setPaperType(const std::shared_ptr<TMXComboBox>& type) { m_paperType = type; }
    const std::shared_ptr<TMXPaperSize>& paperSize() const { return m_paperSize; }
    void setPaperSize(const std::shared_ptr<TMXPaperSize>& size) { m_paperSize = size; }
    const std::shared_ptr<TMXNumber>& paperHeight() const { return m_paperHeight; }
    void setPaperHeight(const std::shared_ptr<TMXNumber>& height) { m_paperHeight = height; }
    const std::shared_ptr<TMXNumber>& paperWidth() const { return m_paperWidth; }
    void setPaperWidth(const std::shared_ptr<TMXNumber>& width) { m_paperWidth = width; }

    void fillControlCurrentValue(TMXValueMap& values) const;
    // Type, size, height and width, each that has a fragment.
    QString getUpdatedStringValue() const;

private:
    QString m_trayName;
    std::shared_ptr<TMXComboBox> m_paperType;
    std::shared_ptr<TMXPaperSize> m_paperSize;
    std::shared_ptr<TMXNumber> m_paperHeight;
    std::shared_ptr<TMXNumber> m_paperWidth;
};
