#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport
{
/** A small HTTP/1.1 server on 127.0.0.1 for tests of code that makes real
    requests. It listens on a free port from construction to destruction and
    serves every connection on a thread of its own with the handler the test
    gives it, so a test decides exactly what goes over the wire: answers,
    silence, trickles, bodies without end, broken connections.
*/
class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string target;                         ///< path and query as sent
        std::map<std::string, std::string> headers; ///< names in lower case
    };

    /** One accepted connection, as the handler sees it. */
    class Connection
    {
    public:
        /** Sends bytes; false once the client has gone or the server stops. */
        bool send (const std::string& bytes);

        /** A complete answer with Content-Length, then the connection closes. */
        bool respond (int status, const std::string& body, const std::string& extraHeaders = {});

        /** Waits up to `milliseconds`; returns early, false, when the client
            hangs up or the server stops.
        */
        bool holdOpen (int milliseconds);

        bool serverStopping() const;

    private:
        friend class LoopbackHttpServer;
        Connection (int socketFd, LoopbackHttpServer& owner) : fd (socketFd), server (owner) {}

        int fd;
        LoopbackHttpServer& server;
    };

    using Handler = std::function<void (Connection&, const Request&)>;

    explicit LoopbackHttpServer (Handler handler);

    /** Stops accepting, wakes every handler and joins all threads. */
    ~LoopbackHttpServer();

    int port() const { return listeningPort; }

    /** "http://127.0.0.1:<port>" + path. */
    std::string url (const std::string& path) const;

    /** Replaces the handler for connections accepted from now on. */
    void setHandler (Handler handler);

    /** Requests whose head was read completely. */
    int requestCount() const { return requestsSeen.load(); }
    std::vector<Request> requests() const;

    /** Waits until at least `count` requests arrived; false on timeout. */
    bool waitForRequests (int count, int timeoutMs) const;

    /** Sends that failed because the client had closed the connection. */
    int clientHangUps() const { return hangUps.load(); }

    /** Waits until at least `count` hang-ups were seen; false on timeout. */
    bool waitForHangUps (int count, int timeoutMs) const;

private:
    void acceptLoop();
    void serve (int fd);

    int listenFd = -1;
    int listeningPort = 0;
    std::atomic<bool> stopping{ false };
    std::atomic<int> requestsSeen{ 0 };
    std::atomic<int> hangUps{ 0 };

    mutable std::mutex mutex;
    Handler handler;
    std::vector<Request> seen;
    std::vector<std::thread> connections;
    std::thread acceptor;
};

/** Handlers for the usual cases. */
namespace http
{
/** Answers with the status and body. */
LoopbackHttpServer::Handler answer (int status, const std::string& body);

/** Waits `delayMs` (or until the client goes), then answers. */
LoopbackHttpServer::Handler answerAfter (int delayMs, int status, const std::string& body);

/** Reads the request and never answers; holds the connection until the client
    or the server ends it.
*/
LoopbackHttpServer::Handler neverAnswer();

/** Sends the head of a 200 answer, then one byte of `body` every `intervalMs`. */
LoopbackHttpServer::Handler trickle (const std::string& body, int intervalMs);

/** A 200 answer that announces `declaredLength` bytes, sends `part` and closes. */
LoopbackHttpServer::Handler closeMidBody (const std::string& part, int declaredLength);

/** A 200 answer without a length: `start`, then blanks until the client hangs up. */
LoopbackHttpServer::Handler endlessBody (const std::string& start);

/** A redirect to the very same address, every time. */
LoopbackHttpServer::Handler redirectToItself();

/** Bytes that are not HTTP at all, then the connection closes. */
LoopbackHttpServer::Handler garbage();
} // namespace http
} // namespace testsupport
