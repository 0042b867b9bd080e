/*
 * Holds the fixed texts of the scan and fax panes as constants that can be included anywhere
 * without duplicate definitions. Each message is a lookup key as a whole, so changing a single
 * character, even a space, asks the tables for a different entry. The literals are read as
 * Latin-1, so a character outside ASCII typed in a UTF-8 source would come out garbled. Besides
 * messages there are a marker and two sets of refused characters.
 */
#pragma once

#include <QLatin1String>

// The scan and fax panes' messages, as the language tables key them.
namespace TMXScanFaxTexts {

inline constexpr QLatin1String kFaxSavedMessage("Fax to PC Settings have been saved successfully.");
inline constexpr QLatin1String kFaxConflictWithUserMessage(
    "It is not possible to enable the fax receiving feature on this device due to following conflict. The "
    "device is already associated with XXX");
// There is no space after "conflict:", and the key has to keep that form.
inline constexpr QLatin1String kFaxConflictMessage(
    "It is not possible to enable the fax receiving feature on this device due to following conflict:Please "
    "check if [Fax To Pc] option is turned on or not, on the device.");

inline constexpr QLatin1String kScanSavedMessage("Scan to PC Settings have been saved successfully.");
inline constexpr QLatin1String kScanNotStoredMessage(
    "Scan to PC Settings could not be saved on this computer. Please check that there is room on the disk.");
inline constexpr QLatin1String kScanUsedByOtherMessage(
    "Currently ^[USER]^ is using Scan to PC so that your Scan to PC activation for this device has been "
    "disabled.");
// The compiler joins these pieces into one string, so where the lines break does not matter but
// the spaces at their ends do.
inline constexpr QLatin1String kScanRegisteredByMessage(
    "This device accepts only one person for Scan to PC. Currently ^[USER]^ is using this device for Scan "
    "to "
    "PC function. Do you want to use this device for Scan to PC function instead of the user?");
inline constexpr QLatin1String kScanFailedMessage("Failed to enable Scan settings.");
inline constexpr QLatin1String kScanRegiFullMessage(
    "It is not possible to enable scan from device panel because number of users supported has exceeded.");
// Must stay identical to the marker inside the two messages above, or a search for it there finds
// nothing.
inline constexpr QLatin1String kUserMarker("^[USER]^");
// Ends without a full stop, unlike the question that follows.
inline constexpr QLatin1String kDefaultQuestion("Scan Settings in this screen are going to be changed to "
                                                "default values");
inline constexpr QLatin1String kContinueQuestion("Do you want to continue?");

// The number is a printf-style %d here, not a marker in the ^[...]^ form.
inline constexpr QLatin1String kProfileLimitMessage(
    "Number of user profiles that can be added cannot exceed %d !");
inline constexpr QLatin1String kProfileEmptyMessage("Profile name should not be empty.");
inline constexpr QLatin1String kProfileCharactersMessage(
    "A profile name can not contain following characters");
inline constexpr QLatin1String kProfileExistsMessage("The profile name already exist");
inline constexpr QLatin1String kNoRowSelectedMessage("No row selected.");
// Newline, ampersand, asterisk, colon, double quote, vertical bar, apostrophe, comma, slash, backslash,
// less-than, greater-than, question mark.
inline constexpr QLatin1String kProfileRefusedCharacters("\n&*:\"|',/\\<>?");

inline constexpr QLatin1String kScanIDRangeMessage(
    "Please enter valid Scan ID (1 to ^[COUNT]^  characters)");
inline constexpr QLatin1String kScanIDCharactersMessage(
    "^[CONTROL]^ cannot contain ^[CHARACTERS]^ ^[LITERAL]^");
// A smaller set than the one for profile names, which refuses these five as well.
inline constexpr QLatin1String kScanIDRefusedCharacters("\"/&<>");
inline constexpr QLatin1String kPinLengthMessage("Password length should be 4.");
inline constexpr QLatin1String kPinMismatchMessage(
    "Password and re-enter password do not match,please verify");

// saveWatermark shows this one in image mode without a location, and the next in text mode without
// a usable text.
inline constexpr QLatin1String kSelectImageMessage("Please select an image to continue.");
inline constexpr QLatin1String kSelectTextMessage("Please select a text to continue.");

} // namespace TMXScanFaxTexts
