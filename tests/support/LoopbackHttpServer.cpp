/*
 * Runs a small HTTP server on the loopback address for tests. The constructor binds a listening
 * socket to a port the kernel picks and starts an acceptor thread, which starts one thread per
 * accepted connection. Each connection thread reads the request head, parses it, and records it
 * under the mutex together with a copy of the current handler. It then runs that handler through a
 * Connection whose sends and waits poll in short steps and give up once `stopping` is set. The
 * destructor sets that flag and joins every thread, and the `http` handlers build answers that
 * break the protocol in chosen ways.
 */
#include "LoopbackHttpServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport
{
namespace
{
// Every poll waits at most this long, so each loop notices `stopping` within about 20 ms; this
// bounds how long the destructor's joins take.
constexpr int pollStepMs = 20;

// Header names are stored in lower case so a lookup such as "accept" matches whatever casing the
// client sent; the cast to unsigned char keeps tolower defined for bytes above 127.
std::string lowerCase (std::string s)
{
    std::transform (s.begin(), s.end(), s.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    return s;
}

// Strips leading spaces and tabs and trailing spaces, tabs and carriage returns, so "
// application/json\r" becomes "application/json"; a blank value gives an empty string.
std::string trimmed (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t");
    const auto last = s.find_last_not_of (" \t\r");
    return first == std::string::npos ? std::string() : s.substr (first, last - first + 1);
}

// Only the statuses the handlers below use get their usual phrase; any other code is sent with the
// word "Status".
std::string reasonFor (int status)
{
    switch (status)
    {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Parses a request head ("GET /x HTTP/1.1\r\nName: value\r\n...").
LoopbackHttpServer::Request parseHead (const std::string& head)
{
    LoopbackHttpServer::Request request;
    size_t lineStart = 0;
    bool first = true;

    // Lines end at CRLF, and a last line without one runs to the end of the head; stepping past
    // the CRLF carries lineStart beyond the size, which ends the loop.
    while (lineStart < head.size())
    {
        auto lineEnd = head.find ("\r\n", lineStart);

        if (lineEnd == std::string::npos)
            lineEnd = head.size();

        const auto line = head.substr (lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;

        // The request line is split at its first two spaces: "GET /x HTTP/1.1" gives space1 = 3
        // and space2 = 6, so the method is "GET" and the target is substr (4, 2) = "/x".
        if (first)
        {
            first = false;
            const auto space1 = line.find (' ');
            const auto space2 = line.find (' ', space1 + 1);
            request.method = line.substr (0, space1);
            request.target = line.substr (space1 + 1, space2 - space1 - 1);
        }
        else if (const auto colon = line.find (':'); colon != std::string::npos)
        {
            request.headers[lowerCase (line.substr (0, colon))] = trimmed (line.substr (colon + 1));
        }
    }

    return request;
}
} // namespace

//==============================================================================
bool LoopbackHttpServer::Connection::serverStopping() const
{
    // Lets a handler with loops of its own end once the destructor has begun.
    return server.stopping.load();
}

// Writes until every byte is out, waiting for writability in poll steps so that a full socket
// buffer never blocks past a stop.
bool LoopbackHttpServer::Connection::send (const std::string& bytes)
{
    size_t sent = 0;

    while (sent < bytes.size())
    {
        // A stop ends the send with false but is not counted as a hang-up.
        if (server.stopping.load())
            return false;

        pollfd p{ fd, POLLOUT, 0 };

        // A timeout or poll error only retries; the stopping check above is what ends a stalled
        // send.
        if (::poll (&p, 1, pollStepMs) <= 0)
            continue;

        // MSG_NOSIGNAL keeps a write to a closed peer from raising SIGPIPE, which would end the
        // test process; MSG_DONTWAIT makes a partly free buffer return at once.
        const auto n = ::send (fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);

        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;

        // Any other error, or zero bytes written, counts as the client gone; waitForHangUps
        // watches this counter.
        if (n <= 0)
        {
            ++server.hangUps;
            return false;
        }

        // Partial writes advance the offset, and the loop sends the rest.
        sent += (size_t) n;
    }

    return true;
}

// Content-Length is the body's byte count. Each extra header must end in CRLF because the blank
// line follows it directly: respond (302, "", "Location: /x\r\n") ends "...Connection:
// close\r\nLocation: /x\r\n\r\n". The socket closes when serve returns after the handler.
bool LoopbackHttpServer::Connection::respond (int status, const std::string& body,
                                              const std::string& extraHeaders)
{
    std::string head = "HTTP/1.1 " + std::to_string (status) + " " + reasonFor (status) + "\r\n";
    head += "Content-Type: application/json\r\n";
    head += "Content-Length: " + std::to_string (body.size()) + "\r\n";
    head += "Connection: close\r\n" + extraHeaders + "\r\n";
    return send (head + body);
}

// True only when the whole time passed with the connection open and the server running; any
// hang-up, error or stop returns false at once.
bool LoopbackHttpServer::Connection::holdOpen (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    while (std::chrono::steady_clock::now() < end)
    {
        if (server.stopping.load())
            return false;

        // A hang-up shows up as readable, with recv returning zero, so waiting for input is enough
        // to notice it.
        pollfd p{ fd, POLLIN, 0 };

        if (::poll (&p, 1, pollStepMs) > 0)
        {
            char scratch[256];

            // The request was read already: readable now means the client hung up
            // (or sent more, which these tests never do).
            if ((p.revents & (POLLHUP | POLLERR)) != 0 || ::recv (fd, scratch, sizeof (scratch), 0) <= 0)
                return false;
        }
    }

    return true;
}

//==============================================================================
LoopbackHttpServer::LoopbackHttpServer (Handler h) : handler (std::move (h))
{
    // A failed socket throws, so a test never runs against a server that is not listening.
    listenFd = ::socket (AF_INET, SOCK_STREAM, 0);

    if (listenFd < 0)
        throw std::runtime_error ("socket() failed");

    const int yes = 1;
    ::setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port zero lets the kernel choose a free port; getsockname reads it back below.
    address.sin_port = 0;

    // Backlog of 16 pending connections; on failure the socket is closed before the throw, since
    // no destructor runs for a constructor that throws.
    if (::bind (listenFd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0 ||
        ::listen (listenFd, 16) != 0)
    {
        ::close (listenFd);
        throw std::runtime_error ("bind() or listen() failed");
    }

    socklen_t length = sizeof (address);
    ::getsockname (listenFd, reinterpret_cast<sockaddr*> (&address), &length);
    listeningPort = ntohs (address.sin_port);

    // Started last, once the socket is listening and the port is known.
    acceptor = std::thread ([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The flag comes first, so the acceptor and every send or holdOpen loop leave within one poll
    // step.
    stopping = true;
    // The acceptor is joined before the swap, so no connection thread can be added after it.
    acceptor.join();

    std::vector<std::thread> running;

    {
        // The threads are taken under the lock but joined outside it: serve threads lock the same
        // mutex to record requests, and joining while holding it would wait on them forever.
        const std::lock_guard<std::mutex> lock (mutex);
        running.swap (connections);
    }

    for (auto& t : running)
        t.join();

    ::close (listenFd);
}

std::string LoopbackHttpServer::url (const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string (listeningPort) + path;
}

void LoopbackHttpServer::setHandler (Handler h)
{
    // serve copies the handler under this lock, so connections already being served keep the
    // handler they started with.
    const std::lock_guard<std::mutex> lock (mutex);
    handler = std::move (h);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Returns a copy taken under the lock, safe to read while connection threads keep appending.
    return seen;
}

bool LoopbackHttpServer::waitForRequests (int count, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    // Polls the atomic counter every 2 ms; nothing signals a waiter.
    while (requestsSeen.load() < count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    return true;
}

bool LoopbackHttpServer::waitForHangUps (int count, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    // Same polling as waitForRequests, on the count of failed sends.
    while (hangUps.load() < count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    return true;
}

void LoopbackHttpServer::acceptLoop()
{
    while (!stopping.load())
    {
        pollfd p{ listenFd, POLLIN, 0 };

        if (::poll (&p, 1, pollStepMs) <= 0)
            continue;

        // A connection accepted after the destructor set the flag is still served; its thread sees
        // the flag within one step.
        const auto fd = ::accept (listenFd, nullptr, nullptr);

        // A failed accept is skipped and the loop polls again.
        if (fd < 0)
            continue;

        // The lock guards the vector against the destructor's swap. Threads are only joined at
        // destruction, so the vector grows by one with every connection.
        const std::lock_guard<std::mutex> lock (mutex);
        connections.emplace_back ([this, fd] { serve (fd); });
    }
}

void LoopbackHttpServer::serve (int fd)
{
    // Reads in 1 KiB chunks until the blank line appears, the peer closes or errs, the server
    // stops, or 64 KiB have arrived without a blank line.
    std::string head;
    bool complete = false;

    // Read the request head; the requests these tests see carry no body.
    while (!stopping.load() && !complete && head.size() < 65536)
    {
        pollfd p{ fd, POLLIN, 0 };

        if (::poll (&p, 1, pollStepMs) <= 0)
            continue;

        char buffer[1024];
        const auto n = ::recv (fd, buffer, sizeof (buffer), 0);

        if (n <= 0)
            break;

        head.append (buffer, (size_t) n);
        // Searches the whole accumulated head each time, so a blank line split across two chunks
        // is still found.
        complete = head.find ("\r\n\r\n") != std::string::npos;
    }

    // An incomplete head is neither recorded nor handled; the socket is simply closed, so
    // requestCount counts only complete heads.
    if (complete)
    {
        // Anything after the blank line is dropped; only the head is parsed.
        const auto request = parseHead (head.substr (0, head.find ("\r\n\r\n")));
        Handler current;

        {
            // Recording the request and copying the handler happen in one lock, so each request is
            // paired with the handler current when it arrived. The handler then runs outside the
            // lock, so a long one never blocks setHandler or requests().
            const std::lock_guard<std::mutex> lock (mutex);
            seen.push_back (request);
            current = handler;
        }

        // The counter rises only after the request is in `seen`, so once waitForRequests returns
        // true, requests() already holds it.
        ++requestsSeen;

        Connection connection (fd, *this);

        // With no handler set, the connection closes without an answer.
        if (current)
            current (connection, request);
    }

    ::shutdown (fd, SHUT_RDWR);
    ::close (fd);
}

//==============================================================================
namespace http
{
LoopbackHttpServer::Handler answer (int status, const std::string& body)
{
    return [=] (LoopbackHttpServer::Connection& c, const LoopbackHttpServer::Request&)
    { c.respond (status, body); };
}

LoopbackHttpServer::Handler answerAfter (int delayMs, int status, const std::string& body)
{
    return [=] (LoopbackHttpServer::Connection& c, const LoopbackHttpServer::Request&)
    {
        // When the client hangs up or the server stops first, nothing is sent.
        if (c.holdOpen (delayMs))
            c.respond (status, body);
    };
}

LoopbackHttpServer::Handler neverAnswer()
{
    // Ten minutes: in practice holdOpen returns early because the client hangs up or the
    // destructor sets `stopping`.
    return [] (LoopbackHttpServer::Connection& c, const LoopbackHttpServer::Request&)
    { c.holdOpen (600000); };
}

LoopbackHttpServer::Handler trickle (const std::string& body, int intervalMs)
{
    return [=] (LoopbackHttpServer::Connection& c, const LoopbackHttpServer::Request&)
    {
        // The head declares the full length at once; an 18-byte body at 250 ms per byte then takes
        // 4.5 s to arrive.
        if (!c.send ("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                     std::to_string (body.size()) + "\r\nConnection: close\r\n\r\n"))
            return;

        // Each byte waits first, so a hang-up during the gap ends the handler before the next
        // send.
        for (const auto ch : body)
            if (!c.holdOpen (intervalMs) || !c.send (std::string (1, ch)))
                return;
    };
}

LoopbackHttpServer::Handler closeMidBody (const std::string& part, int declaredLength)
{
    return [=] (LoopbackHttpServer::Connection& c, const LoopbackHttpServer::Request&)
    {
        // The declared length exceeds `part`, and returning lets serve close the socket mid-body;
        // the send's result does not matter.
        c.send ("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                std::to_string (declaredLength) + "\r\nConnection: close\r\n\r\n" + part);
    };
}

LoopbackHttpServer::Handler endlessBody (const std::string& start)
{
    return [=] (LoopbackHttpServer::Connection& c, const LoopbackHttpServer::Request&)
    {
        // Without Content-Length, and with Connection: close, the body lasts until the connection
        // ends.
        if (!c.send ("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" +
                     start))
            return;

        const std::string blanks (4096, ' ');

        // Ends only when a send fails, because the client hung up (counted in hangUps) or the
        // server stopped.
        while (c.send (blanks))
        {
        }
    };
}

LoopbackHttpServer::Handler redirectToItself()
{
    // The Location is the request's own target, so every redirect the client follows lands on this
    // handler again.
    return [] (LoopbackHttpServer::Connection& c, const LoopbackHttpServer::Request& r)
    { c.respond (302, {}, "Location: " + r.target + "\r\n"); };
}

LoopbackHttpServer::Handler garbage()
{
    // No status line at all; serve closes the socket once this returns.
    return [] (LoopbackHttpServer::Connection& c, const LoopbackHttpServer::Request&)
    { c.send ("\x16\x03\x01 this is not HTTP\r\n\r\n{\"latest\":\"9.9.9\"}"); };
}
} // namespace http
} // namespace testsupport
