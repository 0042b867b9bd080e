#pragma once

#include "app/shell/TMXPopUpButtonEntry.h"

#include <QComboBox>
#include <QList>

#include <memory>

// A pop-up button whose items are addressed by identifier. Items are keyed by their title, as the settings
// forms rely on: adding a title that is already there moves that item to the end, so two entries with one
// display text share one item.
class TMXPopUpButton : public QComboBox
{
public:
    explicit TMXPopUpButton(QWidget* parent = nullptr);
    ~TMXPopUpButton() override;

    void addItemWithIdentifier(const QString& identifier, const QString& displayString);
    // The index of the first entry with that identifier; -1 when none.
    int getIndexOfIdentifier(const QString& identifier) const;
    void removeItemWithIdentifier(const QString& identifier);
    void selectItemWithIdentifier(const QString& identifier);
    // The identifier of the first entry whose text is the selected item's title; null when none.
    QString identifierOfSelectedItem() const;
    void removeAllItems();
    // The number of entries (not of items).
    int numberOfItems() const { return int(m_entries.size()); }
    const QList<std::shared_ptr<TMXPopUpButtonEntry>>& entries() const { return m_entries; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QList<std::shared_ptr<TMXPopUpButtonEntry>> m_entries;
};
