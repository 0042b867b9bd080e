/*
 * Feeds small XML rule sets to the dependency manager and checks which notices it posts for given
 * control values. The manager reports its results through the shared notification center, so an
 * observer turns each notice into a short line of text, and a test takes the collected lines after
 * each evaluation. An evaluation takes the current values, the device's values and the name of the
 * control that caused it; an empty name means no sender.
 */
#include "settings/document/TMXDependencyManager.h"
#include "settings/document/TMXDependencyNotification.h"
#include "settings/document/TMXSettingsConstants.h"

#include "platform/core/NotificationCenter.h"
#include "settings/document/TMXSettingsNotifications.h"

#include <gtest/gtest.h>

namespace {

// What one evaluation posted: "Control:Action" per notice, in order, with the data's keys where present.
class PostedActions
{
public:
    // The callback keeps a pointer to this object and writes into its list, so the destructor must
    // unregister it before the list goes away. One observer serves several managers, since the
    // notices pass through the shared center.
    PostedActions()
    {
        NotificationCenter::defaultCenter().addObserver(this,
            TMXSettings::kUpdateDependentControlValueNotification, nullptr,
            [this](const Notification<TMXDependencyNotification>& notice) {
                const TMXDependencyNotification* object = notice.object;
                // Examples of the result are "B:Hide", "B:SetValues=X,Y" and
                // "B:DisplayMessageBox{CONTENTS,TITLE}". Map keys come out sorted, whatever their
                // order in the rule, and data of another type leaves the line without a suffix.
                QString line = object->dependentControlName() + QLatin1Char(':') + object->actionName();
                const QVariant& data = object->actionUserData();
                if (data.typeId() == QMetaType::QStringList)
                    line += QLatin1Char('=') + data.toStringList().join(QLatin1Char(','));
                else if (data.typeId() == QMetaType::QVariantMap)
                    line += QLatin1Char('{') + data.toMap().keys().join(QLatin1Char(',')) + QLatin1Char('}');
                m_lines.append(line);
            });
    }
    ~PostedActions() { NotificationCenter::defaultCenter().removeObserver(this); }

    // Hands over the lines and leaves an empty list, so the next check sees only what was posted
    // after this one.
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    QStringList m_lines;
};

std::shared_ptr<TMXDependencyManager> rules(const char* xml)
{
    return TMXDependencyManager::createFromElement(TMXXMLElement::parseDocument(QByteArray(xml)));
}

TMXValueMap values(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    TMXValueMap map;
    for (const auto& [name, value] : pairs)
        map.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return map;
}

} // namespace

TEST(TMXDependencyEngineTest, RulesPostTheirActions)
{
    struct Case
    {
        const char* rule;
        TMXValueMap current;
        QStringList expected;
    };
    // A rule whose condition fails posts the opposite action: Disable gives Enable, Hide gives
    // UnHide, Constraint gives ResetValues. In the AND case A matches but C is 2 instead of 1, so
    // Enable turns into Disable; in the OR case A fails, yet C matches the second condition and
    // Enable stands. An empty Value element gives SetValues without the "=" suffix, so no string
    // list goes with it.
    const Case cases[] = {
        {"<D><B><Disable><Condition><A CURRENT=\"1\"/></Condition></Disable></B></D>", values({{"A", "1"}}),
            {"B:Disable"}},
        {"<D><B><Disable><Condition><A CURRENT=\"1\"/></Condition></Disable></B></D>", values({{"A", "2"}}),
            {"B:Enable"}},
        // A missing control fails its condition; a condition with no usable child holds.
        {"<D><B><Hide><Condition><A CURRENT=\"1\"/></Condition></Hide></B></D>", values({}), {"B:UnHide"}},
        {"<D><B><Hide><Condition><A/></Condition></Hide></B></D>", values({}), {"B:Hide"}},
        // AND inside a condition, OR between conditions.
        {"<D><B><Enable><Condition><A CURRENT=\"1\"/><C CURRENT=\"1\"/></Condition></Enable></B></D>",
            values({{"A", "1"}, {"C", "2"}}), {"B:Disable"}},
        {"<D><B><Enable><Condition><A CURRENT=\"1\"/></Condition><Condition><C CURRENT=\"2\"/></Condition>"
         "</Enable></B></D>",
            values({{"A", "0"}, {"C", "2"}}), {"B:Enable"}},
        // Disable then Enable on one control: both are posted, the last one wins at the page.
        {"<D><B><Disable><Condition><A CURRENT=\"1\"/></Condition></Disable>"
         "<Enable><Condition><A CURRENT=\"1\"/></Condition></Enable></B></D>",
            values({{"A", "1"}}), {"B:Disable", "B:Enable"}},
        {"<D><B><ShowText><Condition><A CURRENT=\"Off\"/></Condition></ShowText></B></D>",
            values({{"A", "Off"}}), {"B:ShowText"}},
        {"<D><B><Constraint><Condition><A "
         "CURRENT=\"1\"/></Condition><Value><X/><Y/></Value></Constraint></B></D>",
            values({{"A", "1"}}), {"B:SetValues=X,Y"}},
        {"<D><B><Constraint><Condition><A CURRENT=\"1\"/></Condition><Value/></Constraint></B></D>",
            values({{"A", "1"}}), {"B:SetValues"}},
        {"<D><B><Constraint><Condition><A "
         "CURRENT=\"1\"/></Condition><Value><X/></Value></Constraint></B></D>",
            values({{"A", "0"}}), {"B:ResetValues"}},
        {"<D><B TITLE=\"T\" CONTENTS=\"C\"><Condition><A CURRENT=\"1\"/></Condition>"
         "<Condition><A CURRENT=\"2\"/></Condition></B></D>",
            values({{"A", "2"}}), {"B:DisplayMessageBox{CONTENTS,TITLE}"}},
        {"<D><B TITLE=\"T\"><Condition><A CURRENT=\"1\"/></Condition></B></D>", values({{"A", "0"}}),
            {"B:RemoveMessageBox"}},
        // Without a sender a window rule posts no data, so nothing opens.
        {"<D><B><ShowWindow><Condition><A CURRENT=\"1\"/></Condition></ShowWindow></B></D>",
            values({{"A", "1"}}), {"B:ShowWindow"}},
        {"<D><B><Unknown/></B></D>", values({}), {}},
    };
    PostedActions posted;
    for (const Case& c : cases) {
        const auto manager = rules(c.rule);
        // The manager is used through its pointer next, so a rule that gives none has to stop the
        // test.
        ASSERT_TRUE(manager) << c.rule;
        // No device values and no sender, so only the current values decide the outcome.
        manager->updateDependentControls(c.current, {}, QString());
        EXPECT_EQ(posted.take(), c.expected) << c.rule;
    }
}

TEST(TMXDependencyEngineTest, SenderNamesTheWindowAndTheMessageBox)
{
    PostedActions posted;
    const auto manager
        = rules("<D><P><ShowWindow><Condition><S CURRENT=\"Clicked\"/></Condition></ShowWindow></P>"
                "<M TITLE=\"T\"><Condition><S CURRENT=\"Clicked\"/></Condition></M></D>");
    // The sender's name travels in the notice data as SenderName, for the window as well as for
    // the message box.
    manager->updateDependentControls(values({{"S", "Clicked"}}), {}, QStringLiteral("S"));
    EXPECT_EQ(
        posted.take(), QStringList({"P:ShowWindow{SenderName}", "M:DisplayMessageBox{SenderName,TITLE}"}));
    // When the condition fails, the window's Reset still carries the sender, while the message box
    // removal carries no data.
    manager->updateDependentControls(values({{"S", "NotClicked"}}), {}, QStringLiteral("S"));
    EXPECT_EQ(posted.take(), QStringList({"P:Reset{SenderName}", "M:RemoveMessageBox"}));
}

TEST(TMXDependencyEngineTest, EventsAreRegisteredOnlyForSingleEventConditionsOfWaitingRules)
{
    // Of the three rules only the first qualifies: the second has two event controls in one
    // condition, and the third is a Constraint.
    const auto manager
        = rules("<D><B><Disable><Condition><A Event=\"Pressed\"/></Condition></Disable></B>"
                "<C><Disable><Condition><X Event=\"E\"/><Y Event=\"E\"/></Condition></Disable></C>"
                "<E><Constraint><Condition><Z Event=\"E\"/></Condition></Constraint></E></D>");
    // The map starts empty and is filled by the call, so comparing it whole also shows that X, Y
    // and Z were left out.
    TMXValueMap events;
    manager->registerForEvents(events);
    EXPECT_EQ(events, values({{"A", "Pressed"}}));

    // An event condition holds only in the evaluation that carries the event under the control's name.
    PostedActions posted;
    // The event travels as the current value of A. The other rules may post as well, so only the
    // first line, from the first rule of the document, is compared.
    manager->updateDependentControls(values({{"A", "Pressed"}}), {}, QStringLiteral("A"));
    EXPECT_EQ(posted.take().first(), QStringLiteral("B:Disable"));
}

TEST(TMXDependencyEngineTest, SwapRangeFollowsTheSenderAndTheDeviceValue)
{
    PostedActions posted;
    const char* rule = "<D><Max><SwapRange><Condition><Unit CURRENT=\"Inch\"/></Condition>"
                       "<Value><From>Max</From><To>Min</To></Value></SwapRange></Max></D>";
    const auto manager = rules(rule);
    // The device holds mm, so the rule's Inch condition is not met by the stored value; the steps
    // below vary the current value and the sender against it.
    const TMXValueMap firmware = values({{"Unit", "mm"}});

    // Neither the current nor the device value is Inch, so there is nothing to swap.
    manager->updateDependentControls(values({{"Unit", "mm"}}), firmware, QString());
    EXPECT_EQ(posted.take(), QStringList());
    manager->updateDependentControls(values({{"Unit", "Inch"}}), firmware, QStringLiteral("Unit"));
    EXPECT_EQ(posted.take(), QStringList({"Max:Swap{Conditions,From,To}"}));
    // The same values without a sender give SwapInit instead of Swap.
    manager->updateDependentControls(values({{"Unit", "Inch"}}), firmware, QString());
    EXPECT_EQ(posted.take(), QStringList({"Max:SwapInit{Conditions,From,To}"}));
    // The condition holds, but the sender is not the control it names, so nothing is posted.
    manager->updateDependentControls(values({{"Unit", "Inch"}}), firmware, QStringLiteral("Other"));
    EXPECT_EQ(posted.take(), QStringList());
    manager->updateDependentControls(values({{"Unit", "mm"}}), firmware, QStringLiteral("Unit"));
    EXPECT_EQ(posted.take(), QStringList({"Max:UnSwap{Conditions,From,To}"}));

    // A device value that already satisfies the rule swaps when the user leaves it.
    const auto second = rules(rule);
    // The same change to mm gave UnSwap above; with Inch on the device it gives Swap, because the
    // device's value sets the starting side.
    second->updateDependentControls(
        values({{"Unit", "mm"}}), values({{"Unit", "Inch"}}), QStringLiteral("Unit"));
    EXPECT_EQ(posted.take(), QStringList({"Max:Swap{Conditions,From,To}"}));
}

TEST(TMXDependencyEngineTest, AChangeEvaluatesOnlyTheControlsItCanAlter)
{
    PostedActions posted;
    // B waits for A and for E, C for D; F's rule names no control at all.
    const auto manager
        = rules("<D><B><Disable><Condition><A CURRENT=\"1\"/></Condition></Disable></B>"
                "<C><Hide><Condition><D CURRENT=\"1\"/></Condition></Hide></C>"
                "<B><Enable><Condition><E CURRENT=\"1\"/></Condition></Enable></B>"
                "<F><Disable/></F></D>");
    // A and E satisfy their rules, D does not, so the notices from C's rule can be told from those
    // of B.
    const TMXValueMap current = values({{"A", "1"}, {"D", "0"}, {"E", "1"}});
    // All of B's rules, in document order, so the last one still decides B.
    manager->updateDependentControlsTouchedBy({QStringLiteral("A")}, current, {}, QStringLiteral("A"));
    // A appears only in the first B rule, yet the second one is evaluated too; C, which waits for
    // D, stays out.
    EXPECT_EQ(posted.take(), QStringList({"B:Disable", "B:Enable"}));
    // D brings in C and E brings in B. The notices still follow the document, with C between B's
    // two rules, rather than the order of the names given.
    manager->updateDependentControlsTouchedBy(
        {QStringLiteral("D"), QStringLiteral("E")}, current, {}, QStringLiteral("D"));
    EXPECT_EQ(posted.take(), QStringList({"B:Disable", "C:UnHide", "B:Enable"}));
    // Z appears in no condition, so nothing is evaluated, not even the rule of F that names no
    // control.
    manager->updateDependentControlsTouchedBy({QStringLiteral("Z")}, current, {}, QStringLiteral("Z"));
    EXPECT_EQ(posted.take(), QStringList());
}
