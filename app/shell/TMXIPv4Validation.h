#pragma once

#include <QString>

#include <cstdint>

// Checks of the IPv4 addresses, subnet masks and gateways typed into the settings forms, and the message for
// each kind of error. Status codes: 0 no error (also for an absent text), 1 to 7 and 9 to 13 as the checks
// below give them; 8 is not used.
class TMXIPv4Validation
{
public:
    static uint32_t checkFormat(const QString& ipAddress);
    static uint32_t checkFirstElement(const QString& ipAddress);
    static uint32_t checkLastElement(const QString& ipAddress);
    // Gateways and other named addresses: 9 bad format, 10 / 11 first number, 12 last number.
    static uint32_t checkIPAddressFormat(const QString& ipAddress);
    static uint32_t checkSubnetMask(const QString& subnetMask);
    // The four numbers, each cut to 8 bits, the first as the most significant byte.
    static uint32_t getIntFromIPAddress(const QString& ipAddress);
    static uint32_t checkIPAddressWithSubnetMask(const QString& ipAddress, const QString& subnetMask);
    static uint32_t checkIPAddressWithGateWayWithSubnetMask(const QString& ipAddress, const QString& gateway,
                                                            const QString& subnetMask);
    static uint32_t validateIPAddress(const QString& ipAddress, const QString& gateway,
                                      const QString& subnetMask);
    // address AND mask, part by part for as many parts as the address has; null when either is absent.
    static QString getSubnetIDFrom(const QString& subnetMask, const QString& ipAddress);

    // The translated message for the code; null for 0, 8 and codes above 13.
    static QString getErrorMessageFor(uint32_t status, const QString& address, const QString& displayName);
    // The wireless-address messages for 9 to 12 when the control is "WiFiIPAddress"; null otherwise.
    static QString getErrorMessageForControlName(const QString& controlName, uint32_t status,
                                                 const QString& ipAddress);

    // The leading whole number of a part as the platform reads it: blanks skipped, optional sign, digits up
    // to the first other character, 0 without digits; saturated to the 32-bit range.
    static int32_t valueOfPart(const QString& part);
};
