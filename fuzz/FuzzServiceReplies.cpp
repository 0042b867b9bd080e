// The outside services' replies as they cross the bus: a "Post" signal (name, object, dictionary) that a raw
// D-Bus peer builds from the input and sends, which Qt takes apart, the payload module turns into plain
// values and the reply router hands to the scan, fax and screen-print panes.
//
// The first byte picks the command the application is waiting for, the second the channel (bit 0), a
// pending scan-ID change (bit 1) and the fax pane's own command (bits 2 and 3); the rest is the reply's
// dictionary in a small language of D-Bus type codes:
//   key value ...            entries of the dictionary: a key is a length byte and that many bytes
//   y b n q i u x t d        a number of that type, from the next bytes
//   s o g                    a text, object path or signature: a length byte and bytes, made valid
//   v                        a variant holding the next value
//   ( values )               a structure
//   a y|s|v|{                an array of bytes, texts, variants or dictionary entries: a count byte first
// Any other byte stands for the code it selects in that list.
#include "app/shell/TMXDaemonManagerControl.h"
#include "app/shell/TMXFeatureServices.h"
#include "app/shell/TMXServiceReplyRouter.h"
#include "app/shell/TMXServiceRequest.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXShellNotifications.h"
#include "features/TMXPCFaxSettingsView.h"
#include "features/TMXPCScanSettingsView.h"
#include "features/TMXScreenPrintView.h"
#include "fuzz/support/FuzzFiles.h"
#include "platform/core/DBusDistributedNotificationCenter.h"
#include "platform/core/DBusNotificationSubscription.h"
#include "platform/core/DBusPayload.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/DesktopServices.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusServer>
#include <QElapsedTimer>

#include <dbus/dbus.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The order carries meaning: a byte not in the list selects by its remainder modulo 16, the number
// of codes, so moving or inserting a code changes how existing inputs read. Byte 42 gives 42 % 16
// = 10, which is 'o'.
const char kCodes[] = "ybnqiuxtdsogv(a{";
// Bounds the recursion of value() and entries(), whose depth would otherwise be set by the input
// and could exhaust the stack.
constexpr size_t kMaximumDepth = 24;
// Name of the marker signal sent behind the reply. receive() catches it before the router sees it,
// which tells the waiting loop that the reply ahead of it has been handled.
constexpr const char* kEndName = "nexolt.fuzz.end";

// One value of the reply, read from the input before it is written, since a variant's signature comes first.
struct Value
{
    // The defaults form a complete int32 of 0, so a Value made without reading can be appended as
    // it is.
    char code = 'i';
    // Raw bits as read. append() narrows or reinterprets them for the type, so sign and floating
    // point play no part here.
    uint64_t number = 0;
    // Unchecked input bytes; they are made valid for the bus when they are appended.
    std::string text;
    // Has a meaning only when code is 'a': 'y', 's', 'v' or '{'.
    char element = 'v';
    std::vector<Value> children;
    // Dictionary keys, parallel to children. An array of bytes or texts keeps its elements here
    // instead and leaves children empty; a byte is then a string of length one.
    std::vector<std::string> keys;
};

// Decodes the input in one forward pass and borrows its memory, so the input must outlive the
// reader. Running out is no error: missing bytes read as 0, and so every input gives a well-formed
// tree.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) { }

    bool atEnd() const { return m_size == 0; }
    uint8_t byte()
    {
        if (m_size == 0)
            return 0;
        --m_size;
        return *m_data++;
    }
    // Big-endian, whatever the host: 01 2C read as two bytes is 300. If the input ends after 01,
    // the missing byte counts as 0 and the result is 256.
    uint64_t number(size_t bytes)
    {
        uint64_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value = value << 8 | byte();
        return value;
    }
    // The length byte is an upper limit. A length of 10 with three bytes left gives a text of
    // three bytes.
    std::string bytes()
    {
        std::string text;
        for (size_t length = byte(); length > 0 && !atEnd(); --length)
            text.push_back(char(byte()));
        return text;
    }
    char code()
    {
        const uint8_t b = byte();
        // strchr also finds the terminating NUL, so byte 0 has to be kept from it; it takes the
        // remainder path and becomes 'y'.
        return b && std::strchr(kCodes, b) ? char(b) : kCodes[b % (sizeof kCodes - 1)];
    }

    // Reads a code and then what that code needs, calling itself for nested values. The result
    // holds no '{' code, since a dictionary is stored as an array with element '{'; append() and
    // signatureOf() count on that.
    Value value(size_t depth)
    {
        Value v;
        v.code = code();
        const bool container = std::strchr("v(a{", v.code);
        // The dictionary's own values are read at depth 1, so containers can stand at depths 1 to
        // 23. One met at depth 24 turns into an int32, which reads four bytes and ends the
        // descent.
        if (container && depth >= kMaximumDepth)
            v.code = 'i';
        switch (v.code) {
        case 'y':
        case 'b':
            v.number = byte();
            break;
        case 'n':
        case 'q':
            v.number = number(2);
            break;
        case 'i':
        case 'u':
            v.number = number(4);
            break;
        case 'x':
        case 't':
        case 'd':
            v.number = number(8);
            break;
        case 's':
        case 'o':
        case 'g':
            v.text = bytes();
            break;
        case 'v':
            v.children.push_back(value(depth + 1));
            break;
        case '(':
            // atEnd() must be tested before m_data[0], which would otherwise be read past the
            // input. The limit of 16 keeps the tree from growing wide at every level.
            while (!atEnd() && m_data[0] != ')' && v.children.size() < 16)
                v.children.push_back(value(depth + 1));
            // Takes the closing parenthesis. After 16 members it takes whatever byte comes next,
            // and at the end of the input it does nothing.
            byte();
            // D-Bus has no empty structure, so "()" gets one int32 of 0 as its member.
            if (v.children.empty())
                v.children.push_back(Value());
            break;
        case '{':
            v.code = 'a';
            v.element = '{';
            entries(v, depth);
            break;
        case 'a': {
            const uint8_t element = byte();
            // Byte 0 is kept from strchr here as well. An unlisted byte selects by remainder: 'b'
            // is 98, and 98 % 4 = 2 gives 'v'.
            v.element = element && std::strchr("ysv{", element) ? char(element) : "ysv{"[element % 4];
            const size_t count = byte();
            // For a dictionary the count is a limit beside the closing brace: whichever comes
            // first ends it.
            if (v.element == '{') {
                entries(v, depth, count);
                break;
            }
            // The count can ask for up to 255 elements, but the loop stops with the input, so a
            // large count on a short input adds no filler.
            for (size_t i = 0; i < count && !atEnd(); ++i) {
                if (v.element == 'y' || v.element == 's')
                    v.keys.push_back(v.element == 'y' ? std::string(1, char(byte())) : bytes());
                else
                    v.children.push_back(value(depth + 1));
            }
            break;
        }
        }
        return v;
    }

    // Dictionary entries, up to a closing brace, the input's end or count.
    void entries(Value& dictionary, size_t depth, size_t count = SIZE_MAX)
    {
        // Each turn adds one key and one value, which keeps the two lists the same length as
        // appendEntries() needs. It also takes at least the key's length byte, so the loop ends
        // even without a limit. The bytes 03 'a' 'b' 'c' 'n' 01 2C give the key "abc" with an
        // int16 of 300. Repeated keys are kept.
        while (!atEnd() && m_data[0] != '}' && dictionary.keys.size() < count) {
            dictionary.keys.push_back(bytes());
            dictionary.children.push_back(value(depth + 1));
        }
        // A brace that directly follows the last counted entry is taken too, so it does not become
        // the code of the next value.
        if (!atEnd() && m_data[0] == '}')
            byte();
    }

private:
    // Moves forward as m_size shrinks, so m_data[0] may be read only while m_size is not 0.
    const uint8_t* m_data;
    size_t m_size;
};

// Must describe exactly what append() writes for the same value, because libdbus holds a variant's
// contents to the signature it was opened with. A structure of an int16 and a dictionary gives
// "(na{sv})". A variant adds just "v", since its contents carry their own signature.
std::string signatureOf(const Value& v)
{
    switch (v.code) {
    case 'v':
        return "v";
    case '(': {
        std::string signature = "(";
        for (const Value& child : v.children)
            signature += signatureOf(child);
        return signature + ")";
    }
    case 'a':
        return v.element == '{' ? "a{sv}" : std::string("a") + v.element;
    default:
        return std::string(1, v.code);
    }
}

// Texts the bus accepts: UTF-8 without NUL, object paths of letters, digits and "_", valid signatures.
std::string validText(const std::string& bytes)
{
    // The round trip through QString replaces malformed sequences with U+FFFD, so the result is
    // well-formed UTF-8.
    QByteArray text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toUtf8();
    // appendText() passes a C string, which an embedded NUL would cut short.
    text.replace('\0', "");
    return text.toStdString();
}

// Builds a path from any bytes, with no empty element and no slash at the end. Bytes are mapped by
// remainder modulo 63, letters included: 'a' is 97, 97 % 63 = 34 gives 'I'. A second slash in a
// row is mapped like other bytes, to 'V', so "a//" becomes "/I/V". An empty text gives "/".
std::string validPath(const std::string& bytes)
{
    static const char kAllowed[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::string path = "/";
    for (const char c : bytes) {
        if (c == '/' && path.back() != '/')
            path.push_back('/');
        else
            path.push_back(kAllowed[uint8_t(c) % (sizeof kAllowed - 1)]);
    }
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Declared ahead because append() and appendVariant() call each other for nested values.
bool append(DBusMessageIter* iter, const Value& v);

// Failure is passed up through every caller to postSignal(), which drops the whole message, so a
// partly written variant is not sent.
bool appendVariant(DBusMessageIter* iter, const Value& v)
{
    DBusMessageIter variant;
    const std::string signature = signatureOf(v);
    // Too long or too deep for the bus: the reply is not sent.
    if (!dbus_signature_validate_single(signature.c_str(), nullptr))
        return false;
    return dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, signature.c_str(), &variant)
        && append(&variant, v) && dbus_message_iter_close_container(iter, &variant);
}

// For text types libdbus takes the address of a pointer to the characters. The text is taken by
// value, so a temporary passed by the caller stays alive during the call.
bool appendText(DBusMessageIter* iter, int type, std::string text)
{
    const char* pointer = text.c_str();
    return dbus_message_iter_append_basic(iter, type, &pointer);
}

// Writes a{sv}: every value is wrapped in a variant, so one that is itself a variant arrives as a
// variant inside a variant.
bool appendEntries(DBusMessageIter* iter, const Value& v)
{
    DBusMessageIter array;
    if (!dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "{sv}", &array))
        return false;
    for (size_t i = 0; i < v.children.size(); ++i) {
        DBusMessageIter entry;
        if (!dbus_message_iter_open_container(&array, DBUS_TYPE_DICT_ENTRY, nullptr, &entry)
            || !appendText(&entry, DBUS_TYPE_STRING, validText(v.keys[i]))
            || !appendVariant(&entry, v.children[i]) || !dbus_message_iter_close_container(&array, &entry))
            return false;
    }
    return dbus_message_iter_close_container(iter, &array);
}

bool append(DBusMessageIter* iter, const Value& v)
{
    switch (v.code) {
    case 'y': {
        const uint8_t b = uint8_t(v.number);
        return dbus_message_iter_append_basic(iter, DBUS_TYPE_BYTE, &b);
    }
    case 'b': {
        // dbus_bool_t is 32 bits wide and libdbus accepts just 0 and 1, so the lowest bit decides:
        // byte 6 is false, byte 7 is true.
        const dbus_bool_t b = v.number & 1;
        return dbus_message_iter_append_basic(iter, DBUS_TYPE_BOOLEAN, &b);
    }
    case 'n':
    case 'q': {
        // Signed and unsigned share the same bits: FF FE is 65534 as 'q' and -2 as 'n'.
        const uint16_t n = uint16_t(v.number);
        return dbus_message_iter_append_basic(iter, v.code == 'n' ? DBUS_TYPE_INT16 : DBUS_TYPE_UINT16, &n);
    }
    case 'i':
    case 'u': {
        const uint32_t n = uint32_t(v.number);
        return dbus_message_iter_append_basic(iter, v.code == 'i' ? DBUS_TYPE_INT32 : DBUS_TYPE_UINT32, &n);
    }
    case 'x':
    case 't':
    case 'd': {
        const uint64_t n = v.number;
        // The codes are the D-Bus type characters themselves, so the code serves as the type. For
        // 'd' the 64 bits are taken as a double's bit pattern, which lets infinities and NaNs
        // through.
        return dbus_message_iter_append_basic(iter, int(v.code), &n);
    }
    case 's':
        return appendText(iter, DBUS_TYPE_STRING, validText(v.text));
    case 'o':
        return appendText(iter, DBUS_TYPE_OBJECT_PATH, validPath(v.text));
    case 'g': {
        const std::string signature = validText(v.text);
        // A text that is no valid signature is replaced by "s", so that one bad signature does not
        // cost the whole reply.
        return appendText(iter, DBUS_TYPE_SIGNATURE,
            dbus_signature_validate(signature.c_str(), nullptr) ? signature : std::string("s"));
    }
    case 'v':
        // front() is valid because value() gives every 'v' exactly one child.
        return appendVariant(iter, v.children.front());
    case '(': {
        DBusMessageIter structure;
        if (!dbus_message_iter_open_container(iter, DBUS_TYPE_STRUCT, nullptr, &structure))
            return false;
        for (const Value& child : v.children)
            if (!append(&structure, child))
                return false;
        return dbus_message_iter_close_container(iter, &structure);
    }
    case 'a': {
        if (v.element == '{')
            return appendEntries(iter, v);
        DBusMessageIter array;
        // libdbus wants the element type as a terminated string, here one character and a NUL.
        const char signature[] = {v.element, 0};
        if (!dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, signature, &array))
            return false;
        // One of the two loops has nothing to do: bytes and texts are in keys, values for variants
        // in children.
        for (const std::string& key : v.keys) {
            if (v.element == 'y' ? !dbus_message_iter_append_basic(&array, DBUS_TYPE_BYTE, key.data())
                                 : !appendText(&array, DBUS_TYPE_STRING, validText(key)))
                return false;
        }
        for (const Value& child : v.children)
            if (!appendVariant(&array, child))
                return false;
        return dbus_message_iter_close_container(iter, &array);
    }
    }
    // Reached only with a code that has no case above; value() makes none.
    return false;
}

// Builds the three arguments that receive() insists on, with an empty object text. A null payload
// stands for an empty dictionary. The caller owns the returned message and must release it; null
// means that an argument could not be written.
DBusMessage* postSignal(const std::string& name, const Value* payload)
{
    const std::string path = DBusDistributedNotificationCenter::kObjectPath.latin1();
    const std::string interface = DBusDistributedNotificationCenter::kInterface.latin1();
    DBusMessage* message = dbus_message_new_signal(path.c_str(), interface.c_str(), "Post");
    DBusMessageIter iter;
    dbus_message_iter_init_append(message, &iter);
    Value empty;
    empty.code = 'a';
    empty.element = '{';
    if (!appendText(&iter, DBUS_TYPE_STRING, name) || !appendText(&iter, DBUS_TYPE_STRING, "")
        || !appendEntries(&iter, payload ? *payload : empty)) {
        dbus_message_unref(message);
        return nullptr;
    }
    return message;
}

// Answers alerts at once with the default button and reports every launch or opening as failed, so
// no input can wait for a user or start a program.
class SilentDesktop final : public DesktopServices
{
public:
    int runAlert(const Alert&) override { return kDefaultButton; }
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }
};

// Drops what is posted through the installed center, so the replies that arrive are those of the
// raw peer.
class SilentCenter final : public DistributedNotificationCenter
{
public:
    void postNotificationName(
        const DistributedNotificationName&, const QString&, const QVariantMap&) override
    {
    }
};

class WaitingDaemonManager final : public TMXDaemonManagerControl
{
public:
    bool isQueryForDeviceStatus() override { return queryOutstanding; }
    void daemonManagerStatus(const DistributedNotificationName&, const QString&,
                             const QVariantMap& userInfo) override
    {
        // The value is looked up and converted, then dropped: the point is to run the conversions
        // on whatever types the reply holds. Missing keys or other types give empty results.
        userInfo.value(TMXShell::kDataKey).toMap().value(TMXShell::kResultKey).toString();
    }
    // Set for each input from bit 4 of its second byte.
    bool queryOutstanding = false;
};

class Features final : public TMXFeatureServices
{
public:
    TMXDaemonManagerControl& sharedDaemonManager() override { return daemonManager; }
    WaitingDaemonManager daemonManager;
};

// The application side: a bus peer of its own, the reply router and the panes.
struct Application
{
    Application()
    {
        DesktopServices::install(&desktop);
        DistributedNotificationCenter::install(&center);
        TMXFeatureServices::install(&features);
        router.setPanes(&scanPane, &faxPane, &screenPrintPane);
        server.setAnonymousAuthenticationAllowed(true);
        QObject::connect(&server, &QDBusServer::newConnection, [this](const QDBusConnection& connection) {
            // The copy is needed because connect() is not const; it refers to the same connection.
            // The service name is empty since a direct peer connection has no bus names.
            QDBusConnection(connection)
                .connect(QString(), DBusDistributedNotificationCenter::kObjectPath,
                    DBusDistributedNotificationCenter::kInterface,
                    DBusDistributedNotificationCenter::kMember, &subscription,
                    SLOT(handlePost(QDBusMessage)));
            // Set after the subscription is made, since peer() takes it as leave to send.
            connected = true;
        });
    }

    // Runs inside processEvents(), on the thread that waits for the end marker. The marker is
    // recognised before any payload is converted.
    void receive(const QDBusMessage& message)
    {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 3)
            return;
        const QString name = arguments[0].toString();
        if (name == QLatin1String(kEndName)) {
            ended = true;
            return;
        }
        const DistributedNotification notification {
            DistributedNotificationName(name), arguments[1].toString(),
            DBusPayload::fromDBus(arguments[2]).toMap()};
        // The results of this call and the next are unused; both are made to walk the received
        // tree, the second turning it back into bus types.
        DBusPayload::carriesPassword(notification.userInfo);
        DBusPayload::toDBus(notification.userInfo);
        if (notification.name == TMXShell::kDev2PCNotificationClient)
            router.notificationReceiver(notification);
        else
            router.notificationReceiveFromScrPrtMon(notification);
    }

    // The service's side of the bus: a private libdbus connection to the server.
    DBusConnection* peer()
    {
        // One connection serves many inputs and is replaced only after it has dropped.
        if (m_peer && dbus_connection_get_is_connected(m_peer))
            return m_peer;
        if (m_peer) {
            // libdbus requires a private connection to be closed before its last reference is
            // given up.
            dbus_connection_close(m_peer);
            dbus_connection_unref(m_peer);
        }
        DBusError error;
        dbus_error_init(&error);
        // Cleared before opening, or the wait below would take the previous connection's flag for
        // the new one's.
        connected = false;
        m_peer = dbus_connection_open_private(server.address().toUtf8().constData(), &error);
        dbus_error_free(&error);
        // Replies count only once the application side listens.
        QElapsedTimer waited;
        waited.start();
        // Both ends live in this process, so each turn drives both: libdbus's side of the
        // handshake, then Qt's events, which deliver newConnection. After five seconds the wait
        // ends either way. A failed opening skips it and returns null.
        while (m_peer && !connected && waited.elapsed() < 5000) {
            dbus_connection_read_write(m_peer, 10);
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return m_peer;
    }

    SilentDesktop desktop;
    SilentCenter center;
    Features features;
    TMXPCScanSettingsView scanPane;
    TMXPCFaxSettingsView faxPane;
    TMXScreenPrintView screenPrintPane;
    // Declared after the panes it points to, so it is destroyed before them.
    TMXServiceReplyRouter router;
    QDBusServer server {QStringLiteral("unix:dir=") + QString::fromStdString(nexolt::fuzz::scratchFolder())};
    DBusNotificationSubscription subscription {[this](const QDBusMessage& message) { receive(message); }};
    bool ended = false;
    bool connected = false;

private:
    DBusConnection* m_peer = nullptr;
};

// Made once and used for all inputs, so state the panes keep carries over from one input to the
// next.
Application* gApplication = nullptr;

// Selected by the first byte modulo the array's size, 10: byte 23 gives entry 3,
// kGetFaxSettingCommand. Adding or moving entries changes what existing inputs select.
const QLatin1String kKeptCommands[] = {TMXShell::kGetScanSettingCommand, TMXShell::kEnableScan2PCCommand,
    TMXShell::kChangeIDPWCommand, TMXShell::kGetFaxSettingCommand, TMXShell::kChangeFaxSettingCommand,
    TMXShell::kGetScrPrtSettingCommand, TMXShell::kEnableScrPrtCommand, TMXShell::kDisableScrPrtCommand,
    TMXShell::kEnableStateCommand, QLatin1String("")};
// Indexed by two bits without a range check, so it must keep at least four entries.
const QLatin1String kFaxCommands[] = {QLatin1String(""), TMXShell::kGetFaxSettingCommand,
    TMXShell::kEnableFax2PCCommand, TMXShell::kChangeFaxSettingCommand};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    nexolt::fuzz::isolateUserFolders();
    ::signal(SIGPIPE, SIG_IGN);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nexolt-fuzz-has-no-bus", 1);
    // Qt chooses its platform plugin during this construction, so the environment must be set
    // before. The pointer is static so that the exit handler, which cannot capture, can still
    // reach it.
    static QApplication* application = new QApplication(*argc, *argv);
    // Made first, so that it is destroyed after the panes, which use it to the end.
    UserDefaults::standard();
    gApplication = new Application;
    // Torn down before the leak check at exit, as an application ends.
    std::atexit([] {
        // The panes and the server go before the QApplication they were created under. Exit
        // handlers and static destructors run in reverse order of registration, so what was
        // registered earlier still exists here.
        delete gApplication;
        delete application;
    });
    return 0;
}

// With a second byte of 22 (16 + 4 + 2), bit 0 is clear and selects the kDev2PCNotificationClient
// channel, bit 1 sets the scan-ID change, (22 >> 2) & 3 = 1 selects kGetFaxSettingCommand, and bit
// 4 marks a device status query as outstanding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both selector bytes are needed. An input of exactly two bytes goes on and sends an empty
    // dictionary.
    if (size < 2)
        return 0;
    const uint8_t flags = data[1];
    TMXServiceRequest::setKeptCommand(kKeptCommands[data[0] % std::size(kKeptCommands)]);
    gChangeScanIDNotify = flags & 2;
    gApplication->features.daemonManager.queryOutstanding = flags & 16;
    gApplication->faxPane.setCommandString(kFaxCommands[(flags >> 2) & 3]);
    Reader reader(data + 2, size - 2);
    Value payload;
    payload.code = 'a';
    payload.element = '{';
    reader.entries(payload, 0);
    const DistributedNotificationName& channel
        = flags & 1 ? TMXShell::kScrPrtMonNotificationClient : TMXShell::kDev2PCNotificationClient;

    DBusConnection* peer = gApplication->peer();
    if (!peer)
        return 0;
    gApplication->ended = false;
    // Both messages travel on one connection, which keeps their order, so the marker arrives after
    // the reply.
    for (DBusMessage* message :
        {postSignal(channel.wireName().toStdString(), &payload), postSignal(kEndName, nullptr)}) {
        // A reply that could not be built is skipped, but the marker still goes out and the wait
        // below ends promptly.
        if (!message)
            continue;
        dbus_connection_send(peer, message, nullptr);
        // The connection holds its own reference while the message is queued.
        dbus_message_unref(message);
    }
    // The loop below handles just Qt's events, so everything must be written to the socket before
    // it starts.
    dbus_connection_flush(peer);
    QElapsedTimer waited;
    waited.start();
    while (!gApplication->ended && waited.elapsed() < 5000 && dbus_connection_get_is_connected(peer))
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return 0;
}
