#include "UpdateTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using halvex::updates::Checker;
using namespace updatetest;

namespace
{
// A port on 127.0.0.1 that nothing listens on at the moment.
int freeLoopbackPort()
{
    const auto fd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address));
    socklen_t length = sizeof (address);
    ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length);
    ::close (fd);
    return ntohs (address.sin_port);
}

bool accepts (int port)
{
    const auto fd = ::socket (AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    address.sin_port = htons ((uint16_t) port);
    const auto ok = ::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    ::close (fd);
    return ok;
}

// Runs a command to its end and returns what it printed; "" when it failed.
juce::String runToEnd (const juce::StringArray& command)
{
    juce::ChildProcess process;

    if (!process.start (command))
        return {};

    const auto output = process.readAllProcessOutput();
    return process.getExitCode() == 0 ? output : juce::String();
}
} // namespace

// An HTTPS service whose certificate no known authority signed is not the
// maker's: whatever it announces is not believed. The server is OpenSSL's own,
// with a certificate made for the test; a client that skips verification (curl
// -k) shows that it does announce an update.
TEST (UpdateCheck, AnInvalidCertificateEndsWithoutAnUpdate)
{
    const auto folder = freshConfigHome().getChildFile ("tls");
    folder.getChildFile ("api").createDirectory();

    runToEnd ({ "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                folder.getChildFile ("key.pem").getFullPathName(), "-out",
                folder.getChildFile ("cert.pem").getFullPathName() });
    ASSERT_TRUE (folder.getChildFile ("cert.pem").existsAsFile());

    // openssl s_server -HTTP answers a request with the file named like its
    // path and query, which holds the whole HTTP answer.
    folder.getChildFile ("api/updates?product=Qb2x&platform=linux&version=1.2.2")
        .replaceWithText ("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"latest\":\"9.9.9\"}",
                          false, false, nullptr);

    const auto port = freeLoopbackPort();
    juce::ChildProcess server;
    ASSERT_TRUE (
        server.start (juce::StringArray{ "sh", "-c",
                                         "cd '" + folder.getFullPathName() +
                                             "' && exec openssl s_server -quiet -HTTP -accept 127.0.0.1:" +
                                             juce::String (port) + " -cert cert.pem -key key.pem" },
                      0));
    ASSERT_TRUE (pumpUntil ([&] { return accepts (port); }, 5000));

    const auto endpoint = "https://127.0.0.1:" + juce::String (port) + "/api/updates";
    const auto unverified =
        runToEnd ({ "curl", "-sk", endpoint + "?product=Qb2x&platform=linux&version=1.2.2" });
    EXPECT_EQ (unverified, "{\"latest\":\"9.9.9\"}");

    {
        juce::SharedResourcePointer<Checker> checker;
        checker->useService ({ "Qb2x", "1.2.2", endpoint });
        checker->setTimeouts (fastTimeouts());
        checker->configure();
        checker->requestCheck();
        ASSERT_TRUE (pumpUntil ([&] { return !checker->isChecking(); }, 5000));

        EXPECT_EQ (checker->failureCount(), 1);
        EXPECT_EQ (checker->info().latest, "");
        EXPECT_FALSE (checker->updateAvailable());
    }

    server.kill();
    server.waitForProcessToFinish (2000);
}
