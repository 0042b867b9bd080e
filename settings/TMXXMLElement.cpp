/*
 * Wraps pugixml nodes in light handles that share ownership of their document, so the tree lives
 * as long as some handle to it does. parseDocument turns bytes into the root handle after checking
 * size and shape, and navigation hands out further handles through wrap. A missing node becomes a
 * null handle, whose lookups give null or empty results, so calls can be chained without tests in
 * between. Two static helpers find characters that XML cannot carry and escape text for an
 * attribute.
 */
#include "settings/TMXXMLElement.h"

#include "model/TMXXmlNode.h"

#include <pugixml.hpp>

TMXXMLElement::TMXXMLElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node)
    : m_document(std::move(document)), m_node(node)
{ }

namespace {

// Walks the elements without recursion: the depth is what is being checked.
TMXDocumentRefusal checkShape(const pugi::xml_node& root)
{
    // The root counts as depth 1. For a root that holds b and d, with c inside b, the visits are
    // root at 1, b at 2, c at 3, then a climb back to 2 and d at 2.
    int depth = 1;
    int count = 0;
    pugi::xml_node node = root;
    while (node) {
        // Exactly the maximum number passes and one more is refused. Stopping here also bounds the
        // work spent on a very wide document.
        if (++count > TMXDocumentLimits::kMaximumElementCount)
            return TMXDocumentRefusal::TooManyElements;
        if (depth > TMXDocumentLimits::kMaximumElementDepth)
            return TMXDocumentRefusal::TooDeep;
        // Text and other non-element nodes add neither to the depth nor to the count.
        pugi::xml_node next = node.first_child();
        while (next && next.type() != pugi::node_element)
            next = next.next_sibling();
        if (next) {
            ++depth;
            node = next;
            continue;
        }
        // Climbs until the node or an ancestor has a following sibling element. Arriving at the
        // root means that the walk is over; the root's own siblings are not looked at.
        while (node != root) {
            next = node.next_sibling();
            while (next && next.type() != pugi::node_element)
                next = next.next_sibling();
            if (next)
                break;
            node = node.parent();
            --depth;
        }
        if (node == root)
            break;
        node = next;
    }
    return TMXDocumentRefusal::None;
}

} // namespace

// The refusal pointer may be null; otherwise it is written on success too, with None. Malformed
// XML is reported as NoDocument, just like empty input.
TMXXMLElement TMXXMLElement::parseDocument(const QByteArray& bytes, TMXDocumentRefusal* refusal)
{
    const auto refuse = [refusal](TMXDocumentRefusal reason) {
        if (refusal)
            *refusal = reason;
        return TMXXMLElement();
    };
    if (bytes.isEmpty())
        return refuse(TMXDocumentRefusal::NoDocument);
    // Tested before parsing, so that an oversized input does not cost the memory of a tree.
    if (bytes.size() > TMXDocumentLimits::kMaximumDocumentSize)
        return refuse(TMXDocumentRefusal::TooLarge);
    auto document = std::make_shared<pugi::xml_document>();
    // The default options: predefined entities and character references only, no DOCTYPE processing.
    const pugi::xml_parse_result result
        = document->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default);
    const pugi::xml_node root = result ? document->document_element() : pugi::xml_node();
    if (!root)
        return refuse(TMXDocumentRefusal::NoDocument);
    if (const TMXDocumentRefusal shape = checkShape(root); shape != TMXDocumentRefusal::None)
        return refuse(shape);
    if (refusal)
        *refusal = TMXDocumentRefusal::None;
    return TMXXMLElement(document, root.internal_object());
}

// Returns an index in UTF-16 units, or -1 when all of the text can be written, as with empty text.
// A letter followed by a lone high surrogate gives 1, while a proper surrogate pair is stepped
// over as one character.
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
            ++i;
        } else if (QChar::isLowSurrogate(unit)) {
            return i;
        }
    }
    return -1;
}

QString TMXXMLElement::escapedAttributeValue(const QString& text)
{
    // Unwritable text gives a null string rather than a partly escaped value.
    if (firstUnwritableCharacter(text) >= 0)
        return {};
    QString escaped;
    escaped.reserve(text.size());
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
        // A parser turns a raw tab or line break inside an attribute into a space, so these three
        // go out as character references to survive being read back.
        case u'\t':
            escaped += QLatin1String("&#9;");
            break;
        case u'\n':
            escaped += QLatin1String("&#10;");
            break;
        case u'\r':
            escaped += QLatin1String("&#13;");
            break;
        // Apostrophes pass unchanged, so the result has to stand between double quotes.
        default:
            escaped += character;
        }
    }
    return escaped;
}

pugi::xml_node TMXXMLElement::node() const
{
    return pugi::xml_node(m_node);
}

TMXXMLElement TMXXMLElement::wrap(const pugi::xml_node& node) const
{
    return node ? TMXXMLElement(m_document, node.internal_object()) : TMXXMLElement();
}

QString TMXXMLElement::name() const
{
    return isNull() ? QString() : QString::fromUtf8(node().name());
}

bool TMXXMLElement::hasAttribute(const QString& name) const
{
    return !isNull() && node().attribute(name.toUtf8().constData());
}

QString TMXXMLElement::attribute(const QString& name) const
{
    if (isNull())
        return {};
    const pugi::xml_attribute attribute = node().attribute(name.toUtf8().constData());
    // Null means that the attribute is absent; one that is present but empty gives an empty,
    // non-null string.
    return attribute ? QString::fromUtf8(attribute.value()) : QString();
}

QMap<QString, QString> TMXXMLElement::attributes() const
{
    QMap<QString, QString> values;
    if (isNull())
        return values;
    // The map is ordered by name, not as in the document. Of duplicate names the last value stays,
    // whereas attribute() finds the first.
    for (const pugi::xml_attribute& attribute : node().attributes())
        values.insert(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
    return values;
}

// Const because the handle itself does not change, only the shared tree: other handles to the same
// node see the new value. A missing attribute is appended after the existing ones.
void TMXXMLElement::setAttribute(const QString& name, const QString& value) const
{
    if (isNull())
        return;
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
    return !isNull()
        && node().find_child([](const pugi::xml_node& child) { return child.type() == pugi::node_element; });
}

QList<TMXXMLElement> TMXXMLElement::childElements() const
{
    QList<TMXXMLElement> children;
    if (isNull())
        return children;
    for (const pugi::xml_node& child : node().children()) {
        if (child.type() == pugi::node_element)
            children.append(wrap(child));
    }
    return children;
}

QList<TMXXMLElement> TMXXMLElement::childElements(const QString& name) const
{
    QList<TMXXMLElement> children;
    if (isNull())
        return children;
    // Held in a variable because the child range keeps just the raw pointer to the name, which
    // must stay valid for the whole loop.
    const QByteArray key = name.toUtf8();
    for (const pugi::xml_node& child : node().children(key.constData()))
        children.append(wrap(child));
    return children;
}

TMXXMLElement TMXXMLElement::firstChildElement(const QString& name) const
{
    return isNull() ? TMXXMLElement() : wrap(node().child(name.toUtf8().constData()));
}

// The path starts below this element, so its own name is not part of it, and an empty path gives
// the element itself. Each step takes the first child of that name and does not go back: a/b is
// null when the first a has no b, even if a second a has one.
TMXXMLElement TMXXMLElement::elementAtPath(const QString& path) const
{
    TMXXMLElement element = *this;
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        element = element.firstChildElement(component);
        if (element.isNull())
            break;
    }
    return element;
}

// Leads back to the root from a handle anywhere in the tree.
TMXXMLElement TMXXMLElement::documentElement() const
{
    return m_document ? wrap(m_document->document_element()) : TMXXMLElement();
}
