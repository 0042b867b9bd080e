#include "settings/document/TMXXMLElement.h"

#include "model/TMXXmlNode.h"

#include <pugixml.hpp>

#include <cstring>

TMXXMLElement::TMXXMLElement(std::shared_ptr<pugi::xml_document> document, pugi::xml_node_struct* node)
    : m_document(std::move(document)), m_node(node)
{ }

namespace {

// pugixml walks the tree without recursion; the depth is what is being checked.
class ShapeCheck : public pugi::xml_tree_walker
{
public:
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_element)
            return true;
        // The walker counts the document element's children as depth 0.
        if (++m_count > TMXDocumentLimits::kMaximumElementCount)
            m_refusal = TMXDocumentRefusal::TooManyElements;
        else if (depth() + 2 > TMXDocumentLimits::kMaximumElementDepth)
            m_refusal = TMXDocumentRefusal::TooDeep;
        return m_refusal == TMXDocumentRefusal::None;
    }

    TMXDocumentRefusal refusal() const { return m_refusal; }

private:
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
    if (bytes.size() > TMXDocumentLimits::kMaximumDocumentSize)
        return refuse(TMXDocumentRefusal::TooLarge);
    pugi::xml_parse_result result;
    const std::shared_ptr<pugi::xml_document> document = TMXXmlNode::loadDocument(bytes, &result);
    const pugi::xml_node root = document && result ? document->document_element() : pugi::xml_node();
    if (!root)
        return refuse(TMXDocumentRefusal::NoDocument);
    if (const TMXDocumentRefusal shape = checkShape(root); shape != TMXDocumentRefusal::None)
        return refuse(shape);
    if (refusal)
        *refusal = TMXDocumentRefusal::None;
    return TMXXMLElement(document, root.internal_object());
}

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

namespace {

// The C string pugixml keeps equals the text, compared in place: a known name is never copied nor converted.
bool isText(const char* text, QLatin1String name)
{
    const char* wanted = name.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (text[i] == '\0' || text[i] != wanted[i])
            return false;
    }
    return text[name.size()] == '\0';
}

// pugixml takes names as C strings: a known name is copied onto the stack, never converted.
class CName
{
public:
    explicit CName(QLatin1String name)
    {
        if (name.size() < qsizetype(sizeof(m_buffer))) {
            std::memcpy(m_buffer, name.data(), size_t(name.size()));
            m_buffer[name.size()] = '\0';
            m_name = m_buffer;
        } else {
            m_long = QByteArray(name.data(), name.size());
            m_name = m_long.constData();
        }
    }
    const char* get() const { return m_name; }

private:
    char m_buffer[64];
    QByteArray m_long;
    const char* m_name;
};

// pugixml is a shared library: one call that searches beats a call per attribute.
pugi::xml_attribute attributeNamed(const pugi::xml_node& node, QLatin1String name)
{
    return node.attribute(CName(name).get());
}

// The first element from sibling on, of the name when there is one. A null node's type is node_null, so each
// sibling costs one call to learn both.
pugi::xml_node_struct* elementFrom(pugi::xml_node sibling, QLatin1String name)
{
    for (;; sibling = sibling.next_sibling()) {
        const pugi::xml_node_type type = sibling.type();
        if (type == pugi::node_null)
            return nullptr;
        if (type == pugi::node_element && (name.isNull() || isText(sibling.name(), name)))
            return sibling.internal_object();
    }
}

QString valueOf(const pugi::xml_attribute& attribute)
{
    return attribute ? QString::fromUtf8(attribute.value()) : QString();
}

// Each wanted attribute gets take(value), an absent one its empty value; of two attributes of one name the
// first counts.
template <typename Value, typename Take>
void readEach(
    const pugi::xml_node& node, std::initializer_list<std::pair<QLatin1String, Value*>> wanted, Take take)
{
    for (const auto& [name, value] : wanted) {
        const pugi::xml_attribute attribute = attributeNamed(node, name);
        *value = attribute ? take(attribute.value()) : Value();
    }
}

} // namespace

bool TMXXMLElement::isNamed(QLatin1String name) const
{
    return !isNull() && isText(node().name(), name);
}

bool TMXXMLElement::nameEndsWith(QLatin1String suffix) const
{
    if (isNull())
        return false;
    const char* name = node().name();
    const size_t length = std::strlen(name);
    return length >= size_t(suffix.size()) && isText(name + length - size_t(suffix.size()), suffix);
}

bool TMXXMLElement::hasAttribute(QLatin1String name) const
{
    return !isNull() && attributeNamed(node(), name);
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
    return attribute ? attribute.value() : nullptr;
}

bool TMXXMLElement::attributeIs(QLatin1String name, QLatin1String value) const
{
    const char* text = rawAttribute(name);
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
    return !isNull() && node().attribute(name.toUtf8().constData());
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
    for (const pugi::xml_attribute& attribute : node().attributes())
        values.insert(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
    return values;
}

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
    return Children(*this, name.toUtf8());
}

pugi::xml_node_struct* TMXXMLElement::firstElementOf(pugi::xml_node_struct* parent, QLatin1String name)
{
    return elementFrom(pugi::xml_node(parent).first_child(), name);
}

pugi::xml_node_struct* TMXXMLElement::nextElementAfter(pugi::xml_node_struct* element, QLatin1String name)
{
    return elementFrom(pugi::xml_node(element).next_sibling(), name);
}

TMXXMLElement TMXXMLElement::firstChildElement(const QString& name) const
{
    return isNull() ? TMXXMLElement() : wrap(node().child(name.toUtf8().constData()));
}

TMXXMLElement TMXXMLElement::firstChildElement(QLatin1String name) const
{
    return childElements(name).first();
}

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

TMXXMLElement TMXXMLElement::documentElement() const
{
    return m_document ? wrap(m_document->document_element()) : TMXXMLElement();
}
