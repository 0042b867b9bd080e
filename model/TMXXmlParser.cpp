/*
 * Finds elements in a device document, either by replaying the parsed tree as start and end events
 * or by stepping straight down it. For the first way, setXMLData parses the bytes, a query sets
 * the wanted path and prepares its result fields, and parse walks the tree while the start handler
 * fills them wherever the open elements match. ReadLimit decides where that walk ends. The static
 * methods follow child names from a given element; documentElement and strictDocumentElement
 * supply a root, with different tolerance for damaged input.
 */
#include "model/TMXXmlParser.h"

#include "model/TMXConstants.h"
#include "platform/core/UserDefaults.h"

#include <QVariantMap>

#include <pugixml.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

pugi::xml_node lastChildElement(const pugi::xml_node& node)
{
    pugi::xml_node child = node.last_child();
    while (child && child.type() != pugi::node_element)
        child = child.previous_sibling();
    return child;
}

// A parse that stopped inside a start tag leaves that element in the tree, though a streaming reader would
// never have reported it: it is the last element in document order, wherever it stands.
pugi::xml_node unfinishedElement(const pugi::xml_document& document, const pugi::xml_parse_result& result)
{
    // Only these two statuses count as a break inside a start tag. After any other, the null
    // handle returned equals no element met in a walk.
    if (result.status != pugi::status_bad_start_element && result.status != pugi::status_bad_attribute)
        return {};
    pugi::xml_node last;
    // Follows the last child element downward: when the root holds a and b, and b holds c, it ends
    // at c.
    for (pugi::xml_node node = lastChildElement(document); node; node = lastChildElement(node))
        last = node;
    return last;
}

bool hasDuplicateAttribute(const pugi::xml_node& element)
{
    std::vector<std::string_view> names;
    for (const pugi::xml_attribute& attribute : element.attributes())
        names.emplace_back(attribute.name());
    // Sorting brings equal names side by side: ID, Value, ID becomes ID, ID, Value, and the
    // adjacent pair is found.
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// Where a conforming streaming reader stops, reporting nothing of that element or anything after it: a
// start tag cut off, a second root element, an attribute given twice, an element nested too deep. Its
// error ends the read; what came whole before it stands.
class ReadLimit
{
public:
    ReadLimit(const pugi::xml_document& document, const pugi::xml_parse_result& result)
        : m_unfinished(unfinishedElement(document, result))
    {
        for (pugi::xml_node top = document.first_child(); top; top = top.next_sibling())
            if (top.type() == pugi::node_element) {
                m_root = top;
                break;
            }
    }

    // depth counts the root as 1, which the test for a second root relies on. The attribute scan
    // comes last because it allocates and sorts.
    bool stopsAt(const pugi::xml_node& element, int depth) const
    {
        return element == m_unfinished || (depth == 1 && element != m_root)
            || depth > TMX::kMaximumDocumentDepth || hasDuplicateAttribute(element);
    }

private:
    pugi::xml_node m_unfinished;
    pugi::xml_node m_root;
};

// A conforming reader reads the whole document without an error.
bool isWellFormed(const pugi::xml_document& document, const pugi::xml_parse_result& result)
{
    // With failed parses ruled out here, limit has no unfinished element and tests only the other
    // three rules.
    if (!result)
        return false;
    const ReadLimit limit(document, result);
    // Depth first with an explicit stack, as everywhere a device document is walked.
    std::vector<std::pair<pugi::xml_node, int>> steps;
    for (pugi::xml_node top = document.last_child(); top; top = top.previous_sibling())
        steps.emplace_back(top, 1);
    while (!steps.empty()) {
        const auto [node, depth] = steps.back();
        steps.pop_back();
        if (node.type() != pugi::node_element)
            continue;
        if (limit.stopsAt(node, depth))
            return false;
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            steps.emplace_back(child, depth + 1);
    }
    return true;
}

// Path components as the original platform's path splitting gives them: empty pieces vanish, a leading "/"
// is a component of its own (which names no element).
QStringList relativeComponents(const QString& path)
{
    // "/A//B/" gives "/", "A", "B", so a path with a leading slash finds nothing.
    QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.startsWith(QLatin1Char('/')))
        components.prepend(QStringLiteral("/"));
    return components;
}

} // namespace

// Keeps the outcome beside the tree, since ReadLimit needs both to find a cut-off start tag.
struct TMXXmlParser::Document
{
    std::shared_ptr<pugi::xml_document> tree;
    pugi::xml_parse_result result;
};

TMXXmlParser::TMXXmlParser() = default;
TMXXmlParser::~TMXXmlParser() = default;

void TMXXmlParser::setXMLData(const QByteArray& data)
{
    m_currentPath.clear();
    auto document = std::make_unique<Document>();
    document->tree = TMXXmlNode::loadDocument(data, &document->result);
    // A rejected document also drops an earlier one, and both queries then return nothing.
    m_xmlParser = document->tree ? std::move(document) : nullptr;
}

bool TMXXmlParser::isPathReached() const
{
    // Whole lists are compared: for "Root/Child", neither Root alone nor Root/Child/Leaf matches.
    return m_pathComponents == m_currentPath;
}

std::optional<TMXXmlAttributes> TMXXmlParser::getDictionaryForPath(const QString& path)
{
    if (!m_xmlParser || path.isNull())
        return std::nullopt;
    // Empty pieces are kept here, unlike in relativeComponents: "/Root" gives an empty name before
    // "Root" and matches no element.
    m_pathComponents = path.split(QLatin1Char('/'));
    m_resultDictionary.reset();
    // An unset m_contentDictionary tells the start handler to record attributes only and leave the
    // user defaults alone.
    m_contentDictionary.reset();
    parse();
    return m_resultDictionary;
}

std::optional<TMXXmlAttributes> TMXXmlParser::getContentsForPath(const QString& path)
{
    if (!m_xmlParser || path.isNull())
        return std::nullopt;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(QStringLiteral(""), TMX::kPopupItemSequenceKey);
    m_pathComponents = path.split(QLatin1Char('/'));
    m_contentDictionary = TMXXmlAttributes();
    // Set together with m_contentDictionary, because the start handler appends to it without a
    // test of its own.
    m_itemSequenceArray = QStringList();
    parse();
    defaults.setObject(*m_itemSequenceArray, TMX::kPopupItemSequenceKey);
    m_itemSequenceArray.reset();
    // A moved-from optional would still hold a value, so the exchange is what really empties the
    // field.
    return std::exchange(m_contentDictionary, std::nullopt);
}

void TMXXmlParser::parse()
{
    // A walk that stopped at the limit leaves its open elements here, and they would spoil the
    // next query's matches.
    m_currentPath.clear();
    const ReadLimit limit(*m_xmlParser->tree, m_xmlParser->result);
    // Depth-first with an explicit stack: a deeply nested document must not exhaust the thread's stack.
    struct Step
    {
        pugi::xml_node node;
        int depth;
        bool leaving;
    };
    std::vector<Step> steps;
    // Pushed last to first, so that popping gives document order.
    for (pugi::xml_node top = m_xmlParser->tree->last_child(); top; top = top.previous_sibling())
        steps.push_back({top, 1, false});
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        if (step.node.type() != pugi::node_element)
            continue;
        const QString name = QString::fromUtf8(step.node.name());
        if (step.leaving) {
            didEndElementNamespaceURIQualifiedName(name);
            continue;
        }
        // The steps go in document order, so the reader's error ends everything from here on.
        if (limit.stopsAt(step.node, step.depth))
            return;
        didStartElementNamespaceURIQualifiedNameAttributes(
            name, TMXXmlNode(m_xmlParser->tree, step.node).attributes());
        // Pushed before the children, so it is popped after the whole subtree: for A holding B and
        // C, the handlers see A, B, end B, C, end C, end A.
        steps.push_back({step.node, step.depth, true});
        for (pugi::xml_node child = step.node.last_child(); child; child = child.previous_sibling())
            steps.push_back({child, step.depth + 1, false});
    }
}

void TMXXmlParser::didStartElementNamespaceURIQualifiedNameAttributes(
    const QString& elementName, const TMXXmlAttributes& attributes)
{
    // Appended for elements off the path too, because the end handler takes one name away per
    // element.
    m_currentPath.append(elementName);
    if (!isPathReached())
        return;
    // A match without attributes still stores an empty map, which sets it apart from no match at
    // all.
    m_resultDictionary = attributes;
    if (!m_contentDictionary)
        return;
    const auto id = attributes.constFind(QStringLiteral("ID"));
    const auto string = attributes.constFind(QStringLiteral("STRING"));
    const auto value = attributes.constFind(QStringLiteral("Value"));
    // This pair takes precedence: a ScannerType with ID, STRING and Value is stored as an entry,
    // and its Value is not. A repeated ID keeps the last STRING in the map but appears twice in
    // the sequence.
    if (id != attributes.cend() && string != attributes.cend()) {
        m_contentDictionary->insert(*id, *string);
        m_itemSequenceArray->append(*id);
        if (*id == QLatin1String("SIZE_CUSTOM")) {
            QVariantMap customSize;
            for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
                customSize.insert(it.key(), it.value());
            // Written during the walk, so it stays stored even when the read stops at a later
            // element.
            UserDefaults::standard().setObject(customSize, TMX::kCustomSizeKey);
        }
    } else if (elementName == QLatin1String("ScannerType") && value != attributes.cend()) {
        m_contentDictionary->insert(QStringLiteral("Value"), *value);
    } else if (elementName == QLatin1String("Capabilities")
        && attributes.contains(QStringLiteral("MultiTonerID"))) {
        m_contentDictionary->insert(
            QStringLiteral("MultiTonerID"), attributes.value(QStringLiteral("MultiTonerID")));
    } else if (elementName == QLatin1String("UIType") && value != attributes.cend()) {
        m_contentDictionary->insert(QStringLiteral("UIType"), *value);
    }
}

void TMXXmlParser::didEndElementNamespaceURIQualifiedName(const QString& elementName)
{
    if (!m_currentPath.isEmpty() && m_currentPath.last() == elementName)
        m_currentPath.removeLast();
}

TMXXmlNode TMXXmlParser::getElemetsArrayFromXML(const TMXXmlNode& element, const QString& path)
{
    const QStringList components = relativeComponents(path);
    // An empty path does not stand for the element itself; it gives a null node.
    if (components.isEmpty() || element.isNull())
        return {};
    TMXXmlNode reached = element;
    for (const QString& component : components) {
        const QList<TMXXmlNode> matches = reached.childElements(component);
        if (matches.isEmpty())
            return {};
        // There is no backtracking: for "A/B", a first A without a B gives null even if a second A
        // has one.
        reached = matches.first();
    }
    return reached;
}

std::optional<TMXXmlAttributes> TMXXmlParser::getAttributesFromXML(
    const TMXXmlNode& element, const QString& path)
{
    const TMXXmlNode reached = getElemetsArrayFromXML(element, path);
    if (reached.isNull())
        return std::nullopt;
    return reached.attributes();
}

std::optional<QList<TMXXmlNode>> TMXXmlParser::getAttributesArrayFromXML(
    const TMXXmlNode& element, const QString& path)
{
    const TMXXmlNode reached = getElemetsArrayFromXML(element, path);
    // Nothing means the path led nowhere; an element without children gives an empty list instead.
    if (reached.isNull())
        return std::nullopt;
    return reached.children();
}

TMXXmlNode TMXXmlParser::documentElement(const QByteArray& xmlData)
{
    pugi::xml_parse_result result;
    std::shared_ptr<pugi::xml_document> tree = TMXXmlNode::loadDocument(xmlData, &result);
    if (!tree)
        return {};
    const pugi::xml_node root = tree->document_element();
    // A root whose own start tag was cut off is refused, while an unfinished element further down
    // stays in the returned tree.
    if (!root || root == unfinishedElement(*tree, result)
        || !TMXXmlNode::isNestedWithin(root, TMX::kMaximumDocumentDepth))
        return {};
    return TMXXmlNode(tree, root);
}

TMXXmlNode TMXXmlParser::strictDocumentElement(const QByteArray& xmlData)
{
    pugi::xml_parse_result result;
    std::shared_ptr<pugi::xml_document> tree = TMXXmlNode::loadDocument(xmlData, &result);
    if (!tree || !isWellFormed(*tree, result))
        return {};
    // The root exists here, because pugixml reports a document without an element as an error and
    // isWellFormed rejects it.
    return TMXXmlNode(tree, tree->document_element());
}

TMXXmlNode TMXXmlParser::getElementForPath(const QString& path, const QByteArray& xmlData)
{
    return getElemetsArrayFromXML(documentElement(xmlData), path);
}
