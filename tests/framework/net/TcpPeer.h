// Test helper: the far end of a socket-service connection on 127.0.0.1, driven
// synchronously from the test (accept, write, read, close).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace rztest {

class TcpPeer {
public:
    TcpPeer() {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        struct sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, (struct sockaddr*)&sa, sizeof(sa));
        listen(m_listen, 8);
        socklen_t len = sizeof(sa);
        getsockname(m_listen, (struct sockaddr*)&sa, &len);
        m_port = ntohs(sa.sin_port);
    }
    ~TcpPeer() {
        CloseConn();
        close(m_listen);
    }

    unsigned short Port() const { return m_port; }

    // Waits (up to 5 s) for the client's connection.
    bool Accept() {
        struct pollfd p = {m_listen, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) return false;
        m_conn = accept(m_listen, nullptr, nullptr);
        return m_conn >= 0;
    }
    bool Write(const std::string& bytes) {
        size_t off = 0;
        while (off < bytes.size()) {
            ssize_t n = send(m_conn, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n <= 0) return false;
            off += (size_t)n;
        }
        return true;
    }
    // Reads exactly n bytes (less when the connection ends or 5 s pass quietly).
    std::string Read(size_t n) {
        std::string out;
        char buf[65536];
        while (out.size() < n) {
            struct pollfd p = {m_conn, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) break;
            size_t want = std::min(sizeof(buf), n - out.size());
            // Acknowledge at once: the client's small send buffer holds one loopback segment.
            int one = 1;
            setsockopt(m_conn, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof(one));
            ssize_t got = recv(m_conn, buf, want, 0);
            if (got <= 0) break;
            out.append(buf, (size_t)got);
        }
        return out;
    }
    // Writes bytes and closes with the data and the end of the stream held back until
    // the close, so the client finds both waiting at once.
    bool WriteAndClose(const std::string& bytes) {
        int one = 1;
        setsockopt(m_conn, IPPROTO_TCP, TCP_CORK, &one, sizeof(one));
        bool ok = Write(bytes);
        CloseConn();
        return ok;
    }
    void CloseConn() {
        if (m_conn >= 0) close(m_conn);
        m_conn = -1;
    }

private:
    int m_listen = -1;
    int m_conn = -1;
    unsigned short m_port = 0;
};

}  // namespace rztest
