#pragma once

class QAction;
class QToolBar;

// Addition to the toolbar class. A toolbar's items are its actions, identified by their object names; the
// toolbar keeps its selected item's identifier in its property "selectedItemIdentifier".
namespace ToolBarExtension {

inline constexpr char kSelectedItemIdentifierProperty[] = "selectedItemIdentifier";

// The first visible item whose identifier is the selected one; null when none.
QAction* selectedItem(const QToolBar* toolbar);

} // namespace ToolBarExtension
