#pragma once

#include <cstdint>

namespace KorvaneFramework::SNMPSDK {

class SSNMPHost;

// Receives the answers of an asynchronous request, one host (the answering address and its values) at a
// time, on the requesting thread, from inside the request's wait.
class ISSNMPFunctor
{
public:
    virtual ~ISSNMPFunctor() = default;

    // True asks the request to stop listening for further answers.
    virtual bool execute(const SSNMPHost& host) = 0;

    // How many answers were delivered; never reset by a request.
    uint32_t getCounter() const { return m_counter; }
    void raiseCounter() { ++m_counter; }

private:
    uint32_t m_counter = 0;
};

} // namespace KorvaneFramework::SNMPSDK
