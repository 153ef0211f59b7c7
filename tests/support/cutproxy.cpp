#include "cutproxy.h"
#include "data/connection.h"
#include "testdb.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace {

struct Pair {
    int client = -1;
    int server = -1;
    std::vector<unsigned char> pending; // client bytes not yet a whole packet
};

bool sendAll(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void closePair(Pair &p)
{
    for (int *fd : {&p.client, &p.server})
        if (*fd >= 0) {
            ::shutdown(*fd, SHUT_RDWR);
            ::close(*fd);
            *fd = -1;
        }
}

// A client packet "COMMIT" (command byte 3, the statement text).
bool isCommit(const unsigned char *payload, size_t size)
{
    if (size != 7 || payload[0] != 3)
        return false;
    static const char word[] = "COMMIT";
    for (int i = 0; i < 6; ++i)
        if (std::toupper(payload[1 + i]) != word[i])
            return false;
    return true;
}

int connectTo(const QString &host, int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    const QByteArray h = (host.isEmpty() || host == QLatin1String("localhost")) ? QByteArray("127.0.0.1") : host.toLatin1();
    ::inet_pton(AF_INET, h.constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

CutProxy::CutProxy(const QString &host, int port) : upstreamPort_(port), upstreamHost_(host)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(listener_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

CutProxy::~CutProxy()
{
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

ruvo::Status CutProxy::connectProgram(const QString &connection, const QString &database) const
{
    QSqlDatabase db = ruvo::createConnection(connection);
    ruvo::TServerSettings settings;
    settings.databasename = database;
    settings.username = TestDb::user();
    settings.password = TestDb::password();
    settings.Host_IP = QStringLiteral("127.0.0.1");
    settings.serverport = QString::number(port_);
    return ruvo::ConnectDatabase(db, settings);
}

void CutProxy::run()
{
    std::vector<Pair> pairs;
    unsigned char buffer[65536];
    while (!stop_) {
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (const Pair &p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            Pair p;
            p.client = ::accept(listener_, nullptr, nullptr);
            p.server = connectTo(upstreamHost_, upstreamPort_);
            if (p.server < 0)
                closePair(p);
            else
                pairs.push_back(std::move(p));
        }
        for (size_t i = 0; i + 1 < fds.size() && i / 2 < pairs.size(); i += 2) {
            Pair &p = pairs[i / 2];
            const pollfd &fromClient = fds[1 + i], &fromServer = fds[2 + i];
            if (fromServer.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                if (n <= 0 || !sendAll(p.client, buffer, size_t(n))) {
                    closePair(p);
                    continue;
                }
            }
            if (!(fromClient.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closePair(p);
                continue;
            }
            p.pending.insert(p.pending.end(), buffer, buffer + n);
            // Whole packets go on one by one, so that a commit can be held back.
            size_t at = 0;
            while (p.client >= 0 && p.pending.size() - at >= 4) {
                const size_t size = p.pending[at] | (p.pending[at + 1] << 8) | (p.pending[at + 2] << 16);
                if (p.pending.size() - at < 4 + size)
                    break;
                const unsigned char *packet = p.pending.data() + at;
                const int how = armed_;
                if (how != 0 && isCommit(packet + 4, size)) {
                    armed_ = 0;
                    if (how - 1 == int(Cut::AfterCommit)) {
                        // The server commits; its answer is read and dropped.
                        sendAll(p.server, packet, 4 + size);
                        pollfd answer{p.server, POLLIN, 0};
                        if (::poll(&answer, 1, 10000) > 0)
                            ::recv(p.server, buffer, sizeof buffer, 0);
                    }
                    closePair(p);
                    ++cuts_;
                    break;
                }
                if (!sendAll(p.server, packet, 4 + size)) {
                    closePair(p);
                    break;
                }
                at += 4 + size;
            }
            if (p.client >= 0)
                p.pending.erase(p.pending.begin(), p.pending.begin() + long(at));
        }
        std::vector<Pair> open;
        for (Pair &p : pairs)
            if (p.client >= 0)
                open.push_back(std::move(p));
        pairs.swap(open);
    }
    for (Pair &p : pairs)
        closePair(p);
}
