#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// One HTTP/1.1 GET of a device document through libcurl, into memory, served on the calling thread in slices
// that its owner drives. The body is capped (a larger one fails the transfer); only "http" is spoken, no
// proxy is used and redirects are not followed. HTTPDownload and TMXDownloader put their own time limits on
// top. Needs no Qt: the command filter downloads through it too.
class TMXHTTPTransfer
{
public:
    explicit TMXHTTPTransfer(std::string url);
    ~TMXHTTPTransfer();
    TMXHTTPTransfer(const TMXHTTPTransfer&) = delete;
    TMXHTTPTransfer& operator=(const TMXHTTPTransfer&) = delete;

    // Sends the request on its way; false when the transfer cannot be set up.
    bool start();
    // Serves the transfer until it ends or the installed clock reaches deadline; returns at once when it
    // ended.
    void runUntil(std::chrono::milliseconds deadline);
    bool isFinished() const { return m_finished; }
    // The transfer ended without a transport error (any status), its header block whole and its body as long
    // as it declared.
    bool isComplete() const { return m_finished && m_complete && m_headerEnded; }
    // The response's status code; 0 when no response header arrived.
    long responseCode() const;
    // Bytes of the request written so far; stops changing once the request is out.
    long requestBytesWritten() const;
    const std::string& body() const { return m_body; }
    // Ends a running transfer as failed.
    void cancel();

    // Transfers started by the whole process; benchmarks compare it with what a task must cost.
    static uint64_t requestCount();
    // Marks, line by line of an answer's header, whether its header block has ended: a status line opens
    // one, the empty line closes it. An answer that stops before is no answer.
    static void trackHeaderLine(const char* line, size_t size, bool& headerEnded);

private:
    static size_t write(char* data, size_t size, size_t count, void* self);
    static size_t headerLine(char* data, size_t size, size_t count, void* self);
    void collect();
    void release();

    std::string m_url;
    void* m_easy = nullptr;
    void* m_multi = nullptr;
    std::string m_body;
    bool m_finished = false;
    bool m_complete = false;
    bool m_headerEnded = false;
};
