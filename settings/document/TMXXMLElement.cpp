/*
 * Parses a settings document into a pugixml tree and gives access to its elements through light
 * handles. parseDocument is the way in: it checks size, well-formedness and shape before it hands
 * out the root, and elements reached from there share ownership of the document. Lookups by a
 * Latin-1 name compare it in place with the document's UTF-8 text, and child walks move one
 * element from sibling to sibling. setAttribute writes into the same tree, so other elements of
 * that document see the change at once.
 */
#include "settings/document/TMXXMLElement.h"

#include "model/TMXXmlNode.h"

#include <pugixml.hpp>

#include <bit>
#include <cstring>
#include <tuple>
#include <type_traits>

TMXXMLElement::TMXXMLElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node)
    : m_document(std::move(document)), m_node(node)
{ }

namespace {

// pugixml walks the tree without recursion; the depth is what is being checked.
class ShapeCheck : public pugi::xml_tree_walker
{
public:
    // The depth test counts the document element as level 1: its child has depth() 0 and is level
    // 2, a grandchild has depth() 1 and is level 3.
    bool for_each(pugi::xml_node& node) override
    {
        // Text and other nodes that are not elements neither count nor stop the walk.
        if (node.type() != pugi::node_element)
            return true;
        // The walker counts the document element's children as depth 0.
        if (++m_count > TMXDocumentLimits::kMaximumElementCount)
            m_refusal = TMXDocumentRefusal::TooManyElements;
        else if (depth() + 2 > TMXDocumentLimits::kMaximumElementDepth)
            m_refusal = TMXDocumentRefusal::TooDeep;
        // False ends the walk, so the first limit exceeded is the one reported and the rest of the
        // tree is not visited.
        return m_refusal == TMXDocumentRefusal::None;
    }

    TMXDocumentRefusal refusal() const { return m_refusal; }

private:
    // Starts at 1 for the document element, which traverse does not pass to for_each.
    int m_count = 1;
    TMXDocumentRefusal m_refusal = TMXDocumentRefusal::None;
};

TMXDocumentRefusal checkShape(pugi::xml_node root)
{
    ShapeCheck check;
    root.traverse(check);
    return check.refusal();
}

} // namespace

TMXXMLElement TMXXMLElement::parseDocument(const QByteArray& bytes, TMXDocumentRefusal* refusal)
{
    const auto refuse = [refusal](TMXDocumentRefusal reason) {
        if (refusal)
            *refusal = reason;
        return TMXXMLElement();
    };
    if (bytes.isEmpty())
        return refuse(TMXDocumentRefusal::NoDocument);
    // Tested before parsing, so an oversized document never gets a tree built for it.
    if (bytes.size() > TMXDocumentLimits::kMaximumDocumentSize)
        return refuse(TMXDocumentRefusal::TooLarge);
    pugi::xml_parse_result result;
    const std::shared_ptr<pugi::xml_document> document = TMXXmlNode::loadDocument(bytes, &result);
    // A null document, a failed parse and a document without a root element all end as a null
    // root, and so share one reason.
    const pugi::xml_node root = document && result ? document->document_element() : pugi::xml_node();
    if (!root)
        return refuse(TMXDocumentRefusal::NoDocument);
    // Depth and element count are measured on the tree, so this check has to follow the parse.
    if (const TMXDocumentRefusal shape = checkShape(root); shape != TMXDocumentRefusal::None)
        return refuse(shape);
    // Written on success too, so a value left from an earlier call does not linger.
    if (refusal)
        *refusal = TMXDocumentRefusal::None;
    return TMXXMLElement(document, root.internal_object());
}

// The position counts UTF-16 units: for the letter A, a valid surrogate pair and then U+0001 it is
// 3.
qsizetype TMXXMLElement::firstUnwritableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r')
            return i;
        if (unit == 0xFFFE || unit == 0xFFFF)
            return i;
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return i;
            // Steps over the low half of a valid pair, which the next round would otherwise report
            // as a lone surrogate.
            ++i;
        } else if (QChar::isLowSurrogate(unit)) {
            return i;
        }
    }
    return -1;
}

QString TMXXMLElement::escapedAttributeValue(const QString& text)
{
    if (firstUnwritableCharacter(text) >= 0)
        return {};
    QString escaped;
    escaped.reserve(text.size());
    // Reads the source text and appends to a separate string, so the ampersand of an inserted
    // entity is not escaped a second time.
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'&':
            escaped += QLatin1String("&amp;");
            break;
        case u'<':
            escaped += QLatin1String("&lt;");
            break;
        case u'>':
            escaped += QLatin1String("&gt;");
            break;
        case u'"':
            escaped += QLatin1String("&quot;");
            break;
        case u'\t':
            escaped += QLatin1String("&#9;");
            break;
        case u'\n':
            escaped += QLatin1String("&#10;");
            break;
        case u'\r':
            escaped += QLatin1String("&#13;");
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

namespace {

// A pugixml handle is the bare pointer to the node it wraps (internal_object() hands it back), and every one
// of its members is a call into the shared library: the model makes and tests handles here without one,
// thousands of times for a large document.
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*)
    && std::is_trivially_copyable_v<pugi::xml_node>);
// isAbsent reads an attribute handle as a bare pointer and needs the same layout guarantee.
static_assert(sizeof(pugi::xml_attribute) == sizeof(pugi::xml_attribute_struct*)
    && std::is_trivially_copyable_v<pugi::xml_attribute>);

pugi::xml_node handleOf(pugi::xml_node_struct* node)
{
    return std::bit_cast<pugi::xml_node>(node);
}

pugi::xml_node_struct* structOf(const pugi::xml_node& node)
{
    return std::bit_cast<pugi::xml_node_struct*>(node);
}

bool isAbsent(const pugi::xml_attribute& attribute)
{
    return std::bit_cast<pugi::xml_attribute_struct*>(attribute) == nullptr;
}

} // namespace

pugi::xml_node TMXXMLElement::node() const
{
    return handleOf(m_node);
}

// The result shares this element's document. An empty handle becomes a fully null element that
// holds no document.
TMXXMLElement TMXXMLElement::wrap(const pugi::xml_node& node) const
{
    pugi::xml_node_struct* const found = structOf(node);
    return found ? TMXXMLElement(m_document, found) : TMXXMLElement();
}

QString TMXXMLElement::name() const
{
    return isNull() ? QString() : QString::fromUtf8(nameText());
}

namespace {

// The C string pugixml keeps equals the text, compared in place: a known name is never copied nor converted.
bool isText(const char* text, QLatin1String name)
{
    const char* wanted = name.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Stops at the terminator, so a text shorter than the name is not read past its end.
        if (text[i] == '\0' || text[i] != wanted[i])
            return false;
    }
    // The text must end where the name does: ItemList does not match Item.
    return text[name.size()] == '\0';
}

// The first attribute of that name; null when there is none.
pugi::xml_attribute attributeNamed(const pugi::xml_node& node, QLatin1String name)
{
    pugi::xml_attribute attribute = node.first_attribute();
    while (!isAbsent(attribute) && !isText(attribute.name(), name))
        attribute = attribute.next_attribute();
    return attribute;
}

// The first element from sibling on, of the name when there is one, and its name; null for none. Of the nodes
// documents are parsed into inside an element (no declaration, processing instruction or doctype is read),
// only elements have a name, so each sibling costs one call to tell both.
std::pair<pugi::xml_node_struct*, const char*> elementFrom(pugi::xml_node sibling, QLatin1String name)
{
    for (; structOf(sibling); sibling = sibling.next_sibling()) {
        const char* text = sibling.name();
        // Only a null name accepts any element. An empty one matches nothing, since nodes without
        // a name are dropped first.
        if (*text != '\0' && (name.isNull() || isText(text, name)))
            return {structOf(sibling), text};
    }
    return {nullptr, nullptr};
}

QString valueOf(const pugi::xml_attribute& attribute)
{
    return isAbsent(attribute) ? QString() : QString::fromUtf8(attribute.value());
}

// Each wanted attribute gets take(value), an absent one its empty value; of two attributes of one name the
// first counts. One pass over the element's attributes, whose names are compared in place.
template <typename Value, typename Take>
void readEach(
    const pugi::xml_node& node, std::initializer_list<std::pair<QLatin1String, Value*>> wanted, Take take)
{
    quint32 found = 0;
    // One bit for each wanted attribute: three of them give 7, binary 111. Shifting a 32-bit value
    // by 32 is undefined, hence the separate case.
    const quint32 all = wanted.size() >= 32 ? ~quint32(0) : (quint32(1) << wanted.size()) - 1;
    Q_ASSERT(wanted.size() <= 32);
    // Cleared before the search, so a null element, whose handle has no attributes, leaves empty
    // values rather than old ones.
    for (const auto& [name, value] : wanted)
        *value = Value();
    // Stops early once every wanted bit is set.
    for (pugi::xml_attribute attribute = node.first_attribute(); !isAbsent(attribute) && found != all;
         attribute = attribute.next_attribute()) {
        const char* text = attribute.name();
        quint32 bit = 1;
        for (const auto& [name, value] : wanted) {
            // A name whose bit is set is passed over, which keeps a later duplicate from
            // overwriting the first value.
            if (!(found & bit) && isText(text, name)) {
                *value = take(attribute.value());
                found |= bit;
                break;
            }
            bit <<= 1;
        }
    }
}

} // namespace

bool TMXXMLElement::isNamed(QLatin1String name) const
{
    return !isNull() && isText(nameText(), name);
}

bool TMXXMLElement::nameEndsWith(QLatin1String suffix) const
{
    if (isNull())
        return false;
    const char* name = nameText();
    const size_t length = std::strlen(name);
    // The length test must come first, or the pointer could start before the name. With a name of
    // 8 characters and a suffix of 3, the comparison starts at index 5 and runs to the terminator.
    return length >= size_t(suffix.size()) && isText(name + length - size_t(suffix.size()), suffix);
}

bool TMXXMLElement::hasAttribute(QLatin1String name) const
{
    return !isNull() && !isAbsent(attributeNamed(node(), name));
}

QString TMXXMLElement::attribute(QLatin1String name) const
{
    return isNull() ? QString() : valueOf(attributeNamed(node(), name));
}

const char* TMXXMLElement::rawAttribute(QLatin1String name) const
{
    if (isNull())
        return nullptr;
    const pugi::xml_attribute attribute = attributeNamed(node(), name);
    return isAbsent(attribute) ? nullptr : attribute.value();
}

bool TMXXMLElement::attributeIs(QLatin1String name, QLatin1String value) const
{
    const char* text = rawAttribute(name);
    // A null element and an absent attribute both arrive here as a null pointer and give false,
    // even when the wanted value is empty.
    return text && isText(text, value);
}

void TMXXMLElement::readRawAttributes(
    std::initializer_list<std::pair<QLatin1String, const char**>> wanted) const
{
    readEach(node(), wanted, [](const char* value) { return value; });
}

void TMXXMLElement::readAttributes(std::initializer_list<std::pair<QLatin1String, QString*>> wanted) const
{
    readEach(node(), wanted, [](const char* value) { return QString::fromUtf8(value); });
}

bool TMXXMLElement::hasAttribute(const QString& name) const
{
    // The converted name is a temporary that lives until the end of the full expression, which is
    // long enough for the lookup.
    return !isNull() && !isAbsent(node().attribute(name.toUtf8().constData()));
}

QString TMXXMLElement::attribute(const QString& name) const
{
    if (isNull())
        return {};
    return valueOf(node().attribute(name.toUtf8().constData()));
}

QMap<QString, QString> TMXXMLElement::attributes() const
{
    QMap<QString, QString> values;
    if (isNull())
        return values;
    // Insert overwrites, so of two attributes of one name the later one stays here, while
    // attribute() returns the first.
    for (const pugi::xml_attribute& attribute : node().attributes())
        values.insert(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
    return values;
}

// Const although it writes: the change goes to the shared document, not to this handle.
void TMXXMLElement::setAttribute(const QString& name, const QString& value) const
{
    if (isNull())
        return;
    // Kept in a local because both the lookup and the append need the converted name.
    const QByteArray key = name.toUtf8();
    pugi::xml_attribute attribute = node().attribute(key.constData());
    if (!attribute)
        attribute = node().append_attribute(key.constData());
    attribute.set_value(value.toUtf8().constData());
}

QString TMXXMLElement::textContent() const
{
    if (isNull())
        return {};
    return TMXXmlNode::textOf(node());
}

bool TMXXMLElement::hasChildElements() const
{
    // The search ends at the first child that is an element; an element holding only text gives
    // false.
    return !isNull()
        && node().find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
}

TMXXMLElement::Children TMXXMLElement::childElements() const
{
    return Children(*this, QLatin1String());
}

TMXXMLElement::Children TMXXMLElement::childElements(QLatin1String name) const
{
    return Children(*this, name);
}

TMXXMLElement::Children TMXXMLElement::childElements(const QString& name) const
{
    // The range takes over the UTF-8 copy, so the caller's string may go away. The Latin-1
    // overload keeps only a pointer, so there the name's text must outlive the range.
    return Children(*this, name.toUtf8());
}

void TMXXMLElement::moveToFirstChildOf(pugi::xml_node_struct* parent, QLatin1String name)
{
    // Node and cached name are replaced together, so nameText cannot return the name of the
    // element left behind. A null parent has no first child and gives a null node.
    std::tie(m_node, m_name) = elementFrom(handleOf(parent).first_child(), name);
}

void TMXXMLElement::moveToNextSibling(QLatin1String name)
{
    std::tie(m_node, m_name) = elementFrom(node().next_sibling(), name);
}

const char* TMXXMLElement::nameText() const
{
    if (!m_name)
        m_name = node().name();
    return m_name;
}

TMXXMLElement TMXXMLElement::firstChildElement(const QString& name) const
{
    return isNull() ? TMXXMLElement() : wrap(node().child(name.toUtf8().constData()));
}

TMXXMLElement TMXXMLElement::firstChildElement(QLatin1String name) const
{
    // A null element gives an empty range, so no check is needed here.
    return childElements(name).first();
}

TMXXMLElement TMXXMLElement::elementAtPath(const QString& path) const
{
    // Empty parts are skipped, so an empty path or one of slashes alone returns this element
    // itself.
    TMXXMLElement element = *this;
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        element = element.firstChildElement(component);
        if (element.isNull())
            break;
    }
    return element;
}

TMXXMLElement TMXXMLElement::documentElement() const
{
    // Starts from the shared document, so it gives the same root from any depth.
    return m_document ? wrap(m_document->document_element()) : TMXXMLElement();
}
