// The answers of an SNMP agent as every SNMP client of the code reads them: the raw requests of the scan
// state and device ID, the framework's synchronous requests (values as bytes, numbers and rendered text),
// the printer model's facts, status bytes and tray walks, and the command filter's status read.
//
// An agent thread serves UDP 161 on a leased loopback address and answers each request it receives with the
// input's next datagram (see fuzz/support/FuzzInput.h), the request id made the request's own so that the
// clients take it. After an answer that does not come, or one that a client may drop, it sends an error
// answer, so no client waits out its time-out.
//
// The seeds are the answers of the simulated device's real agent, relayed and recorded:
//   build/test/tests/support/nexolt-simdevice --address 127.0.0.N --profile colour &
//   export NEXOLT_FUZZ_RECORD_AGENT=127.0.0.N NEXOLT_FUZZ_RECORD=fuzz/corpus/fuzz_snmp_answer/colour.bin
//   build/test/fuzz/fuzz_snmp_answer fuzz/corpus/fuzz_snmp_answer
#include "KorvaneFramework/Cmn/SSNMP.h"
#include "filter/CFFConstants.h"
#include "filter/CFFStatus.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzInput.h"
#include "model/SNMPRequestController.h"
#include "model/TMXApplicationData.h"
#include "model/TMXConstants.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXSNMPDeviceInfo.h"
#include "tests/support/LoopbackAddress.h"

#include <QDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

using namespace KorvaneFramework;
using namespace KorvaneFramework::SNMPSDK;
using nexolt::fuzz::Bytes;
using nexolt::fuzz::FuzzInput;
using nexolt::fuzz::FuzzRecording;

namespace {

constexpr uint16_t kSNMPPort = 161;
constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kInteger = 0x02;
constexpr uint8_t kResponse = 0xA2;
constexpr uint8_t kGenErr = 5;

// One BER element of a datagram: where its header starts, where its contents start and end.
struct Element
{
    uint8_t tag = 0;
    size_t start = 0;
    size_t contents = 0;
    size_t end = 0;
};

std::optional<Element> elementAt(const Bytes& bytes, size_t at, size_t limit)
{
    if (at + 2 > limit)
        return std::nullopt;
    Element element;
    element.tag = bytes[at];
    element.start = at;
    size_t length = bytes[at + 1];
    at += 2;
    if (length & 0x80) {
        const size_t count = length & 0x7F;
        if (count == 0 || count > 4 || at + count > limit)
            return std::nullopt;
        length = 0;
        for (size_t i = 0; i < count; ++i)
            length = length << 8 | bytes[at++];
    }
    if (length > limit - at)
        return std::nullopt;
    element.contents = at;
    element.end = at + length;
    return element;
}

Bytes encoded(uint8_t tag, const Bytes& contents)
{
    Bytes bytes {tag};
    if (contents.size() < 0x80) {
        bytes.push_back(uint8_t(contents.size()));
    } else {
        bytes.push_back(0x82);
        bytes.push_back(uint8_t(contents.size() >> 8));
        bytes.push_back(uint8_t(contents.size()));
    }
    bytes.insert(bytes.end(), contents.begin(), contents.end());
    return bytes;
}

Bytes slice(const Bytes& bytes, size_t from, size_t to)
{
    return Bytes(bytes.begin() + long(from), bytes.begin() + long(to));
}

Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The message's version, community and PDU, and the PDU's request id; nothing when it has not that shape.
struct Message
{
    Element message, version, community, pdu, requestId;
};

std::optional<Message> messageOf(const Bytes& bytes)
{
    Message m;
    const auto message = elementAt(bytes, 0, bytes.size());
    if (!message || message->tag != kSequence)
        return std::nullopt;
    m.message = *message;
    const auto version = elementAt(bytes, message->contents, message->end);
    const auto community = version ? elementAt(bytes, version->end, message->end) : std::nullopt;
    const auto pdu = community ? elementAt(bytes, community->end, message->end) : std::nullopt;
    const auto requestId = pdu ? elementAt(bytes, pdu->contents, pdu->end) : std::nullopt;
    if (!requestId || requestId->tag != kInteger)
        return std::nullopt;
    m.version = *version;
    m.community = *community;
    m.pdu = *pdu;
    m.requestId = *requestId;
    return m;
}

// The answer with the request's id in place of its own; unchanged when either has not the shape.
Bytes answering(const Bytes& answer, const Bytes& request)
{
    const auto asked = messageOf(request);
    const auto given = messageOf(answer);
    if (!asked || !given)
        return answer;
    const Bytes pdu = encoded(given->pdu.tag,
        joined({slice(request, asked->requestId.start, asked->requestId.end),
            slice(answer, given->requestId.end, given->pdu.end)}));
    return joined({encoded(given->message.tag,
                       joined({slice(answer, given->version.start, given->community.end), pdu,
                           slice(answer, given->pdu.end, given->message.end)})),
        slice(answer, given->message.end, answer.size())});
}

// A general error for the request, which every client takes as its answer.
std::optional<Bytes> errorAnswer(const Bytes& request)
{
    const auto asked = messageOf(request);
    if (!asked)
        return std::nullopt;
    const Bytes pdu = encoded(kResponse,
        joined({slice(request, asked->requestId.start, asked->requestId.end), {kInteger, 1, kGenErr},
            {kInteger, 1, 1}, {kSequence, 0}}));
    return encoded(kSequence, joined({slice(request, asked->version.start, asked->community.end), pdu}));
}

// The agent: answers from the current input, or relays to a real agent and records its answers.
class Agent
{
public:
    explicit Agent(const std::string& address)
    {
        m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in endpoint {};
        endpoint.sin_family = AF_INET;
        endpoint.sin_port = htons(kSNMPPort);
        ::inet_pton(AF_INET, address.c_str(), &endpoint.sin_addr);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&endpoint), sizeof endpoint) != 0) {
            std::perror("fuzz_snmp_answer: the agent cannot serve UDP 161 (run as root)");
            std::abort();
        }
        m_thread = std::thread([this] { serve(); });
    }
    ~Agent()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }

    void answerFrom(FuzzInput* input)
    {
        std::lock_guard lock(m_mutex);
        m_input = input;
    }
    void relayTo(const std::string& address, FuzzRecording* recording)
    {
        std::lock_guard lock(m_mutex);
        m_relay = address;
        m_recording = recording;
    }

private:
    void serve()
    {
        Bytes request(65536);
        while (!m_stop) {
            pollfd readable {m_socket, POLLIN, 0};
            if (::poll(&readable, 1, 50) <= 0)
                continue;
            sockaddr_storage client {};
            socklen_t clientLength = sizeof client;
            const ssize_t got = ::recvfrom(m_socket, request.data(), request.size(), 0,
                reinterpret_cast<sockaddr*>(&client), &clientLength);
            if (got <= 0)
                continue;
            const Bytes asked(request.begin(), request.begin() + got);
            std::lock_guard lock(m_mutex);
            const std::optional<Bytes> answer
                = m_relay.empty() ? (m_input ? m_input->next() : std::nullopt) : relayed(asked);
            if (m_recording)
                m_recording->add(answer);
            const auto send = [&](const Bytes& datagram) {
                ::sendto(m_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&client),
                    clientLength);
            };
            if (!m_relay.empty()) {
                if (answer)
                    send(*answer);
                continue;
            }
            if (answer)
                send(answering(*answer, asked));
            if (const std::optional<Bytes> error = errorAnswer(asked))
                send(*error);
        }
    }

    // The real agent's answer to the request; nothing after a second of silence.
    std::optional<Bytes> relayed(const Bytes& request) const
    {
        const int relay = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in agent {};
        agent.sin_family = AF_INET;
        agent.sin_port = htons(kSNMPPort);
        ::inet_pton(AF_INET, m_relay.c_str(), &agent.sin_addr);
        std::optional<Bytes> answer;
        if (::connect(relay, reinterpret_cast<sockaddr*>(&agent), sizeof agent) == 0
            && ::send(relay, request.data(), request.size(), 0) == ssize_t(request.size())) {
            pollfd readable {relay, POLLIN, 0};
            Bytes datagram(65536);
            const ssize_t got
                = ::poll(&readable, 1, 1000) > 0 ? ::recv(relay, datagram.data(), datagram.size(), 0) : -1;
            if (got >= 0)
                answer = Bytes(datagram.begin(), datagram.begin() + got);
        }
        ::close(relay);
        return answer;
    }

    int m_socket = -1;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
    std::mutex m_mutex;
    FuzzInput* m_input = nullptr;
    std::string m_relay;
    FuzzRecording* m_recording = nullptr;
};

struct Peer
{
    nexolt::testsupport::LoopbackAddress address = nexolt::testsupport::LoopbackAddress::leaseIPv4();
    Agent agent {address.text()};
};

Peer* gPeer = nullptr;

// Every SNMP client of the code, once, in a fixed order. The picture cache starts empty, so the facts
// always lead to the picture's download.
void askEveryClient(const std::string& host)
{
    QDir(TMXApplicationData::getPrinterImageFilePath()).removeRecursively();
    const QString address = QString::fromStdString(host);

    SNMPRequestController raw;
    raw.setRcvTimeoutSec(0, 300000);
    raw.setSNMPAddress(address);
    if (raw.createSNMPSock4()) {
        QByteArray deviceID(int(SNMPRequestController::kDeviceIDAnswerSize), '\0');
        raw.getDeviceID(deviceID);
        uint8_t scanStatus[8] = {};
        raw.getScanStatus(scanStatus);
        raw.closeSNMPSock();
    }

    {
        SSNMP snmp(TKFString("public"), SSNMP::IU_ANY_ADDRESS);
        const SSNMPOidDescList oids {{"1.3.6.1.2.1.1.1.0", SSNMPOidDesc::OVT_STRING},
            {"1.3.6.1.2.1.1.3.0", SSNMPOidDesc::OVT_INTEGER},
            {"1.3.6.1.2.1.2.1.0", SSNMPOidDesc::OVT_INTEGER},
            {TMX::kHardwareAddressOID, SSNMPOidDesc::OVT_STRING},
            {TMX::kStatusOID, SSNMPOidDesc::OVT_BYTE_BUFFER}};
        SSNMPOidValueMap answers;
        snmp.requestSync(host.c_str(), oids, answers, 300);
    }

    auto printer = std::make_shared<TMXPrinter>();
    auto info = std::make_shared<TMXPrinterInfo>();
    info->setIpAddressArray({address});
    printer->setPrinterInfo(info);
    printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
    TMXSNMPDeviceInfo::getPrinterStatus(*printer);
    TMXSNMPDeviceInfo::updateDeviceInfo(*printer);
    TMXSNMPDeviceInfo::getValueForOID("1.3.6.1.2.1.2.1.0", address, TMX::kIntType);
    TMXSNMPDeviceInfo::updatePaperInfo(address, *info);

    uint8_t status[CFF::kStatusLength] = {};
    CFFStatus().getNetworkStatusWithAddress(host.c_str(), status, sizeof status, CFF::kStatusOID);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nexolt::fuzz::isolateUserFolders();
    gPeer = new Peer;
    const char* relay = std::getenv("NEXOLT_FUZZ_RECORD_AGENT");
    const char* seed = std::getenv("NEXOLT_FUZZ_RECORD");
    if (relay && seed) {
        FuzzRecording recording;
        gPeer->agent.relayTo(relay, &recording);
        askEveryClient(gPeer->address.text());
        gPeer->agent.relayTo({}, nullptr);
        std::exit(recording.save(seed) ? 0 : 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    gPeer->agent.answerFrom(&input);
    askEveryClient(gPeer->address.text());
    gPeer->agent.answerFrom(nullptr);
    return 0;
}
