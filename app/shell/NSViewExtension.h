#pragma once

class QWidget;

// Addition to the view class.
namespace NSViewExtension {

// Removes (and deletes) every child widget of the view.
void removeAllSubviews(QWidget* view);

} // namespace NSViewExtension
