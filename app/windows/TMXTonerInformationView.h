#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class TMXTonerInfo;
class TMXTonerLevelView;

// A toner's level bar with its percentage beside it, for the toner tables.
class TMXTonerInformationView : public QWidget
{
public:
    static constexpr float kDefaultSpacing = 15;
    static constexpr int kTextPointSize = 13;

    explicit TMXTonerInformationView(QWidget* parent = nullptr);

    float spacing() const { return m_spacing; }
    void setSpacing(float spacing) { m_spacing = spacing; }
    TMXTonerLevelView* tonerView() const { return m_tonerView; }
    QLabel* tonerPercentageField() const { return m_tonerPercentageField; }

    // The bar at (0, 2), 100 x 18, and the text field at (100 + spacing, 0), 50 x 18.
    void addTonerinformationView();
    static void setDefaultPropertiesForLabel(QLabel* label);
    // Without a toner the view hides itself; otherwise it shows the toner's colour picture ("<name>.png") at
    // its percentage and the percentage as text.
    void updateViewWithTonerInfo(const std::shared_ptr<TMXTonerInfo>& toner);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSubviews();

    float m_spacing = kDefaultSpacing;
    TMXTonerLevelView* m_tonerView = nullptr;
    QLabel* m_tonerPercentageField = nullptr;
};
