#pragma once

#include "settings/document/TMXControl.h"

#include <QMap>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QWidget>

class TMXLimitTextField;
class TMXView;
// Control name to view, as the page finds its views.
using TMXViewMap = QMap<QString, TMXView*>;

// The base of every setting view: what the settings page may ask and tell any view. Views lay themselves out
// in points with the origin at the lower left (LowerLeftFrame), one point to one pixel. Modified: touched by
// the user or by a reset since built or saved. Dirty: the shown value differs from the model's. Violation:
// the shown text breaks the view's input rules. Main thread only.
class TMXView : public QWidget
{
public:
    explicit TMXView(QWidget* parent = nullptr);
    ~TMXView() override;

    virtual bool isModified() { return m_isModified; }
    virtual void setIsModified(bool modified) { m_isModified = modified; }
    // Shows the factory value, marks the view modified and tells the page.
    virtual void setDefaultValues() { }
    // Stores the shown value into the model, which writes it into its element.
    virtual void saveValue() { }
    // A view that refuses tells the user itself.
    virtual bool validateValues() { return true; }
    // The shown value as the model's value text.
    virtual QString currentValue() { return QStringLiteral(""); }
    // These two act on the view's own controls, not on the widget (QWidget's are hidden on purpose).
    virtual void setEnabled(bool enabled) { }
    virtual void setHidden(bool hidden) { QWidget::setHidden(hidden); }
    // Restricts the choices to the values (a QStringList; invalid for none), or lifts that.
    virtual void setValuesForControlName(const QString& controlName, const QVariant& values) { }
    virtual void resetValues() { }
    virtual void populateData() { }
    virtual void notifyChange() { }
    // Range exchange with another number view.
    virtual void swapWithControl(TMXView* other) { }
    virtual void swapInitWithControl(TMXView* other) { }
    virtual void unSwapWithControl(TMXView* other) { }
    virtual bool isDirty() = 0;
    virtual bool isViolation() { return false; }

    // Containers enter the views they hold (and pop-ups themselves) under their control names, and their
    // current values; TMXViewRegistry enters the plain setting views.
    virtual void getAllChildViews(TMXViewMap& views) { }
    virtual void updateControlCurrentValue(TMXValueMap& values) { }
    // The emulation views answer the page's rules with their value.
    virtual bool isEmulationView() const { return false; }

    // "TMXControlValueChanged" with {"Operation": "Default"}.
    void sendDefaultValueChangeNotification();
    // "TMXControlValueChanged" for a change by the user.
    void postValueChanged();
    // The view that posted a notice, when the object is a live setting view; null otherwise.
    static TMXView* fromNotificationObject(const QWidget* object);
    const TMXView* notificationObject() const { return this; }

    // Sizes the view; frames of its subviews are laid out inside this height.
    void setFrameSize(qreal width, qreal height);
    // Adds the child at the frame (lower-left origin inside this view) and shows it.
    void addSubview(QWidget* child, const QRectF& frame);

protected:
    // Text that goes into the settings document: takes out of the field what XML 1.0 cannot carry and tells
    // the user which character was refused; true when it did.
    static bool refuseUnwritableCharacters(TMXLimitTextField* field, const QString& displayString);

private:
    bool m_isModified = false;
};
