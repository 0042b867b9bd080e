/*
 * Checks the dotted texts of an IP address, a gateway and a subnet mask, and turns the resulting
 * status number into a translated message. A null text counts as nothing to check and gives 0. The
 * checks on one address read its parts singly, while those that relate addresses to a mask pack
 * each text into 32 bits and compare. The latter do not look at the format, so a malformed text
 * has to be caught by the format checks first, as validateIPAddress does by its order. No state is
 * kept between calls.
 */
#include "app/shell/TMXIPv4Validation.h"

#include "app/shell/TMXShellServices.h"

#include <QStringList>

#include <limits>

namespace {

constexpr uint32_t kNoError = 0;

QStringList partsOf(const QString& address)
{
    // Empty parts are kept, so "1.2.3." gives four parts with an empty last one, which checkFormat
    // can then refuse.
    return address.split(QLatin1Char('.'));
}

// The value of part index, 0 when the address has no such part.
int32_t valueAt(const QStringList& parts, qsizetype index)
{
    return index < parts.size() ? TMXIPv4Validation::valueOfPart(parts.at(index)) : 0;
}

QString typedPartAt(const QString& address, qsizetype index)
{
    // Messages quote the part as it was typed, "010" and not 10; a missing part gives a null text.
    const QStringList parts = partsOf(address);
    return index < parts.size() ? parts.at(index) : QString();
}

QString tr(const QString& key)
{
    return TMXShellServices::translated(key);
}

QString fill(QString form, const QString& name)
{
    // The name is filled in before the translation is looked up, so the finished sentence is the
    // key, not the form with "%@".
    return form.replace(QLatin1String("%@"), name);
}

// A translated beginning, the typed part between blanks, and a translated ending.
QString joined(const QString& beginning, const QString& part, const QString& ending)
{
    return tr(beginning) + QLatin1Char(' ') + part + QLatin1Char(' ') + tr(ending);
}

// These endings are translation keys or pieces of them, so changing a single character changes the
// key that is looked up.
const QString k223Ending = QStringLiteral("are not valid.Please specify a value between 1 and 223.");
const QString k254Ending = QStringLiteral("are not valid.Please specify a value between 1 and 254.");
// Begins with a blank because it is appended directly to its beginning, whereas joined() puts
// blanks around the typed part itself.
const QString kLoopbackEnding = QStringLiteral(" starting with 127 are not valid because they are reserved "
                                               "for loopback addresses.Please specify some other "
                                               "valid value between 1 and 223.");
const QString kFormatEnding
    = QStringLiteral("must consist of 4 numbers from 0 to 255,separated by periods.");

} // namespace

// Reads leading white space, one optional sign and then digits up to the first other character: "
// -12x" gives -12, and a text without leading digits gives 0.
int32_t TMXIPv4Validation::valueOfPart(const QString& part)
{
    qsizetype i = 0;
    while (i < part.size() && part.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < part.size() && (part.at(i) == QLatin1Char('-') || part.at(i) == QLatin1Char('+')))
        negative = part.at(i++) == QLatin1Char('-');
    int64_t value = 0;
    for (; i < part.size() && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (part.at(i).unicode() - '0');
        // Holding the value at 2147483648 on each turn keeps the 64-bit sum from overflowing
        // however long the text is. That is one more than the largest int32_t, so that with a
        // minus sign it still gives the smallest one; without a sign it is cut to 2147483647
        // below.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            value = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

uint32_t TMXIPv4Validation::checkFormat(const QString& ipAddress)
{
    if (ipAddress.isNull())
        return kNoError;
    if (ipAddress.contains(QLatin1String("..")))
        return 1;
    const QStringList parts = partsOf(ipAddress);
    if (parts.size() != 4 || ipAddress.size() < 7 || ipAddress.size() > 15)
        return 1;
    // The unsigned cast covers both limits in one comparison: -1 becomes 4294967295 and fails like
    // 256.
    for (const QString& part : parts)
        if (part.isEmpty() || uint32_t(valueOfPart(part)) > 255)
            return 1;
    return kNoError;
}

uint32_t TMXIPv4Validation::checkFirstElement(const QString& ipAddress)
{
    if (ipAddress.isNull())
        return kNoError;
    const int32_t first = valueAt(partsOf(ipAddress), 0);
    // One unsigned comparison for the range 1 to 223: 0 - 1 wraps to 4294967295 and fails, 223 - 1
    // = 222 passes, and 224 - 1 = 223 fails. Negative values become large and fail too.
    if (uint32_t(first) - 1 > 222)
        return 2;
    return first == 127 ? 3 : kNoError;
}

uint32_t TMXIPv4Validation::checkLastElement(const QString& ipAddress)
{
    if (ipAddress.isNull())
        return kNoError;
    // An address without a fourth part reads as 0 here and so gives 4.
    const uint32_t last = uint32_t(valueAt(partsOf(ipAddress), 3));
    return last < 1 || last > 254 ? 4 : kNoError;
}

uint32_t TMXIPv4Validation::checkIPAddressFormat(const QString& ipAddress)
{
    if (ipAddress.isNull())
        return kNoError;
    // The format goes first because the later checks read a missing part as 0 and would report a
    // range error instead. The statuses 1 to 4 come out as 9 to 12, which lets the message name
    // the gateway or another field rather than the IP address.
    if (checkFormat(ipAddress) != kNoError)
        return 9;
    switch (checkFirstElement(ipAddress)) {
    case 2:
        return 10;
    case 3:
        return 11;
    }
    return checkLastElement(ipAddress) == 4 ? 12 : kNoError;
}

uint32_t TMXIPv4Validation::checkSubnetMask(const QString& subnetMask)
{
    if (subnetMask.isNull())
        return kNoError;
    if (checkFormat(subnetMask) != kNoError)
        return 5;
    // Any run of leading ones is a mask, 255.255.254.0 as much as 255.255.255.0. A /0 names no network,
    // and /31 and /32 leave a device no address that is neither its network's nor its broadcast address.
    const uint32_t hostBits = ~getIntFromIPAddress(subnetMask);
    const bool contiguous = (hostBits & (hostBits + 1)) == 0;
    // Host bits 0 and 1 are /32 and /31, and 3 is /30, the longest prefix accepted. A /0 needs its
    // own test, since 0xFFFFFFFF + 1 wraps to 0 and passes as contiguous.
    return contiguous && hostBits >= 3 && hostBits != 0xFFFFFFFFu ? kNoError : 6;
}

uint32_t TMXIPv4Validation::getIntFromIPAddress(const QString& ipAddress)
{
    const QStringList parts = partsOf(ipAddress);
    uint32_t number = 0;
    for (qsizetype i = 0; i < 4; ++i)
        number = (number << 8) | (uint32_t(valueAt(parts, i)) & 0xFF);
    return number;
}

uint32_t TMXIPv4Validation::checkIPAddressWithSubnetMask(const QString& ipAddress, const QString& subnetMask)
{
    if (ipAddress.isNull() || subnetMask.isNull())
        return kNoError;
    const uint32_t hostMask = ~getIntFromIPAddress(subnetMask);
    const uint32_t host = getIntFromIPAddress(ipAddress) & hostMask;
    return host == 0 || host == hostMask ? 7 : kNoError;
}

uint32_t TMXIPv4Validation::checkIPAddressWithGateWayWithSubnetMask(const QString& ipAddress,
                                                                    const QString& gateway,
                                                                    const QString& subnetMask)
{
    if (ipAddress.isNull() || gateway.isNull() || subnetMask.isNull())
        return kNoError;
    const uint32_t mask = getIntFromIPAddress(subnetMask);
    return (getIntFromIPAddress(ipAddress) & mask) != (getIntFromIPAddress(gateway) & mask) ? 13 : kNoError;
}

uint32_t TMXIPv4Validation::validateIPAddress(const QString& ipAddress, const QString& gateway,
                                              const QString& subnetMask)
{
    if (ipAddress.isNull() || gateway.isNull() || subnetMask.isNull())
        return kNoError;
    // The braces run all the checks before the loop starts, so each one has to cope with malformed
    // text; the order only decides which error is reported. The gateway segment check stays last
    // because its message asks whether to continue, and a definite error must win over that
    // question.
    for (const uint32_t status :
         {checkFormat(ipAddress), checkFirstElement(ipAddress), checkLastElement(ipAddress),
          checkIPAddressFormat(gateway), checkSubnetMask(subnetMask),
          checkIPAddressWithSubnetMask(ipAddress, subnetMask),
          checkIPAddressWithGateWayWithSubnetMask(ipAddress, gateway, subnetMask)})
        if (status != kNoError)
            return status;
    return kNoError;
}

QString TMXIPv4Validation::getSubnetIDFrom(const QString& subnetMask, const QString& ipAddress)
{
    if (subnetMask.isNull() || ipAddress.isNull())
        return {};
    const QStringList address = partsOf(ipAddress);
    const QStringList mask = partsOf(subnetMask);
    QStringList subnet;
    for (qsizetype i = 0; i < address.size(); ++i)
        subnet.append(QString::number(valueAt(address, i) & valueAt(mask, i)));
    return subnet.join(QLatin1Char('.'));
}

// The address must be the one the status is about, the IP address for 2 and 4 and the gateway or
// named field for 10 and 12, because its first or fourth part is quoted. The display name affects
// 9 to 12 only; a null one selects the gateway wording. A status without a case, 0 included, gives
// a null text.
QString TMXIPv4Validation::getErrorMessageFor(uint32_t status, const QString& address,
                                              const QString& displayName)
{
    const bool named = !displayName.isNull();
    const QString first = typedPartAt(address, 0);
    const QString fourth = typedPartAt(address, 3);
    switch (status) {
    case 1:
        return tr(QStringLiteral("The IP address ") + kFormatEnding);
    case 2:
        return joined(QStringLiteral("IP address starting with"), first, k223Ending);
    case 3:
        return tr(QStringLiteral("IP addresses") + kLoopbackEnding);
    case 4:
        return joined(QStringLiteral("IP address ending with"), fourth, k254Ending);
    case 5:
        return tr(QStringLiteral("The subnet mask ") + kFormatEnding);
    case 6:
        return tr(QStringLiteral("Invalid subnet mask"));
    case 7:
        return tr(
            QStringLiteral("The combination of IP address and subnet mask is invalid.Please enter a valid "
                           "combination of IP address and subnet mask."));
    case 9:
        return tr(named ? fill(QStringLiteral("The %@  ") + kFormatEnding, displayName)
                        : QStringLiteral("The Gateway address ") + kFormatEnding);
    case 10:
        return joined(named ? fill(QStringLiteral("%@ address starting with"), displayName)
                            : QStringLiteral("Gateway address starting with"),
                      first, k223Ending);
    case 11:
        return tr(named ? fill(QStringLiteral("%@ addresses") + kLoopbackEnding, displayName)
                        : QStringLiteral("Gateway addresses") + kLoopbackEnding);
    case 12:
        return joined(named ? fill(QStringLiteral("%@ address ending with"), displayName)
                            : QStringLiteral("Gateway address ending with"),
                      fourth, k254Ending);
    case 13:
        return tr(
            QStringLiteral("The gateway is not on the same network segment that is defined by IP address "
                           "and subnet mask. Do you want to continue?"));
    }
    return {};
}

QString TMXIPv4Validation::getErrorMessageForControlName(const QString& controlName, uint32_t status,
                                                         const QString& ipAddress)
{
    if (controlName != QLatin1String("WiFiIPAddress"))
        return {};
    // Only the statuses that checkIPAddressFormat can return as errors have a wording here; others
    // give a null text, as does a different control name.
    switch (status) {
    case 9:
        return tr(QStringLiteral("The Wifi IP address ") + kFormatEnding);
    case 10:
        return joined(QStringLiteral("The Wifi IP address starting with"), typedPartAt(ipAddress, 0),
                      k223Ending);
    case 11:
        return tr(QStringLiteral("The Wifi IP address") + kLoopbackEnding);
    case 12:
        return joined(QStringLiteral("The Wifi IP address ending with"), typedPartAt(ipAddress, 3),
                      k254Ending);
    }
    return {};
}
